// Writes the history file installed with the program into a run folder:
//   torvik-make-history RUN_FOLDER [DATA_FILE...]
// The folders point at RUN_FOLDER/Torvik_Data and RUN_FOLDER/Torvik_Output,
// the recent list holds the data files given (most recent first), and the
// editor's geometry is zero, so that the editor picks its own first place.
// A history file that is already there and can be read is left alone: it
// holds what the user did in earlier runs.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "state/global_state.h"
#include "app/history_file.h"

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s RUN_FOLDER [DATA_FILE...]\n", argv[0]);
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path run = fs::absolute(argv[1]).lexically_normal();
    const std::string history = (run / HISTORY_FILE).string();
    if (READHISTORY(history) == 0) return 0;

    resetGlobalState();
    const std::string data = (run / "Torvik_Data").string();
    std::vector<std::string> samples;
    for (int i = 2; i < argc; ++i) samples.push_back((fs::path(data) / fs::path(argv[i]).filename()).string());
    if (!setDefaultHistory(data, (run / "Torvik_Output").string(), samples)) {
        std::fprintf(stderr, "%s: the run folder's path is too long for the history file (129 characters)\n",
                     argv[0]);
        return 1;
    }
    if (CREATEHISTORY(history) != 0) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], history.c_str());
        return 1;
    }
    return 0;
}
