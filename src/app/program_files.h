#pragma once
// Where the program's own files are: a run folder, or an installed program.
//
// A run folder: the current folder holds Torvik.hst (run.sh starts the
// program in build/run, the tests in a folder of their own). Everything is
// there by its bare name, as the program has always had it: the help file,
// the history file (a missing one is error 209) and the temporary graph
// bitmaps.
//
// An installed program: the current folder holds no Torvik.hst, and the
// program's own folder is PREFIX/bin with PREFIX/share/torvik/Torvik.chm
// beside it (found from where the program is, so a prefix moved elsewhere
// works). Then
//   - the help file is PREFIX/share/torvik/Torvik.chm;
//   - the history file is $XDG_CONFIG_HOME/torvik/Torvik.hst
//     (~/.config/torvik/), written at the first start from the built-in
//     defaults: the sample data PREFIX/share/torvik/Torvik_Data as the data
//     folder and the recent list, and for output the user's documents folder
//     (their home folder when there is none), never a folder of the
//     installation;
//   - the temporary graph bitmaps go to a folder of this session's own under
//     $XDG_CACHE_HOME/torvik (~/.cache/torvik), which becomes the current
//     folder, so that they never land in the folder the program was started
//     from, and two programs running at once do not share them.
//
// Neither: a run folder with its files missing, so that start-up reports the
// first one missing (error 215, then 209) as it always has.

#include <string>

// Decides as above, for a program in `programFolder`, and sets
// FILE_SPEC.HELP_PATH, HISTORY_PATH and SESSION_FOLDER. Returns 0, or 1 when
// an installed program cannot make its folders or its first history file.
int FINDPROGRAMFILES(const std::string& programFolder);

// At the end of a session: an installed program's session folder, emptied
// of the temporary bitmaps, is removed (a folder that still holds something
// stays). Nothing for a run folder.
void REMOVESESSIONFOLDER();

// The folder of the installed help file and sample data for a program in
// `programFolder` ("" when the program is not installed there).
std::string installedDataFolder(const std::string& programFolder);
