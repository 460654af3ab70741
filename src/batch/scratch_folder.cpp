#include "batch/scratch_folder.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/file_replace.h"
#include "platform/window.h"

namespace {

char g_folder[PATH_MAX] = "";

// Everything under the folder open as `dir`, then the folder itself, with
// system calls only: a signal handler may call nothing else. Nested folders
// go `depth` levels down (the run's working folder is one level down).
void removeTree(int parent, const char* name, int depth)
{
    const int dir = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0) return;
    alignas(8) char entries[4096];
    for (;;) {
        const long n = ::syscall(SYS_getdents64, dir, entries, sizeof entries);
        if (n <= 0) break;
        for (long at = 0; at < n;) {
            const char* entry = entries + at;
            unsigned short length;
            std::memcpy(&length, entry + 16, sizeof length);
            const char* entryName = entry + 19;
            at += length;
            if (std::strcmp(entryName, ".") == 0 || std::strcmp(entryName, "..") == 0) continue;
            if (::unlinkat(dir, entryName, 0) != 0 && depth > 0) removeTree(dir, entryName, depth - 1);
        }
    }
    ::close(dir);
    ::unlinkat(parent, name, AT_REMOVEDIR);
}

void removeFolder()
{
    if (g_folder[0] != '\0') removeTree(AT_FDCWD, g_folder, 3);
}

extern "C" void onEndingSignal(int signal)
{
    removeTemporariesNow();
    removeFolder();
    // The handler was reset on entry: the signal now ends the run with its own status.
    ::raise(signal);
}

// A fatal error ends the process at once (its message was said as it was
// shown: batch/batch_session.cpp), and the folder goes.
void beforeFatalExit()
{
    removeTemporariesNow();
    removeFolder();
}

}  // namespace

bool openScratchFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/torvik-batch.XXXXXX";
    if (pattern.size() >= sizeof g_folder || !::mkdtemp(pattern.data())) {
        std::fprintf(stderr, "torvik-batch: cannot make a scratch folder in %s: %s\n", tmp && *tmp ? tmp : "/tmp",
                     std::strerror(errno));
        return false;
    }
    std::memcpy(g_folder, pattern.c_str(), pattern.size() + 1);
    ::setenv("TMPDIR", g_folder, 1);
    struct sigaction action {};
    action.sa_handler = onEndingSignal;
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    // A signal the run was started ignoring (nohup, a background job) stays ignored.
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction before {};
        if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        ::sigaction(signal, &action, nullptr);
    }
    setExitCleanup(beforeFatalExit);
    return true;
}

void closeScratchFolder()
{
    removeFolder();
    g_folder[0] = '\0';
}
