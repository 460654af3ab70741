#pragma once
// The batch tool's own scratch files (the offscreen screen's description, the
// graphs' bitmaps of a run, a printout's draft) go into one private folder per
// run, in the system's temporary folder: "torvik-batch.XXXXXX". The folder is
// the temporary folder of everything the run does (TMPDIR), and it is removed
// with what it holds at every exit: a normal one, a fatal error, and SIGTERM,
// SIGINT or SIGHUP, which also remove the new file an output is being written
// into (replaceFile's ".NAME.XXXXXXXXXXXX.tmp") and then end the run with the
// signal's status (a signal the run was started ignoring stays ignored).
// Only SIGKILL (or a crash) can leave either behind.

// Makes the folder and installs the handlers; false, having said so on
// standard error, when the folder cannot be made.
bool openScratchFolder();

// Removes the folder and everything in it.
void closeScratchFolder();
