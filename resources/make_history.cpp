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
    const std::string output = (run / "Torvik_Output").string();
    if (data.size() > Text129::size() || output.size() > Text129::size()) {
        std::fprintf(stderr, "%s: the run folder's path is too long for the history file (129 characters)\n",
                     argv[0]);
        return 1;
    }
    FILE_SPEC.DATA_FOLDER = data;
    FILE_SPEC.OUTPUT_FOLDER = output;
    int k = 1;
    for (int i = 2; i < argc && k <= 10; ++i) {
        const std::string name = (fs::path(data) / fs::path(argv[i]).filename()).string();
        if (name.size() <= Text129::size()) FILE_SPEC.RECENT_FILES[k++] = name;
    }
    // The program never creates the file: it must exist before it is written.
    std::FILE* f = std::fopen(history.c_str(), "wb");
    if (!f || std::fclose(f) != 0 || WRITEHISTORY(history) != 0) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], history.c_str());
        return 1;
    }
    return 0;
}
