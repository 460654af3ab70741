#pragma once
// The editor's File commands, declared with the others in editor_commands.h.
// The main window's New, Open and recent items (MA_NEW, MA_OPEN, MA_OPENCB)
// run the editor's ED_NEW, ED_OPEN and ED_OPENCB: the main window stands on
// the editor, so what both windows do lives here, once.
//
// ED_NEW, ED_OPEN (ED_OPENCB with OPEN_NAME from the chosen item's text) and
// closing the editor first settle what could be lost: a cell entry typed but
// not entered (ENTERQUERY, message 104), then altered data not saved
// (SAVEQUERY, message 101). They stop, with nothing changed, when the typed
// entry is refused, when the user cancels, or when the user chose to save and
// nothing was saved.
//
// ED_NEW: the analysis state reset, the dataset emptied with every variable
// numeric and of 3 decimals, DATA_FILE_NAME "Untitled", OPEN_NAME and
// SAVE_NAME blank, DATA_CHANGED 0, and the editor showing the empty sheet
// (opened when it is closed), its journal and clipboard emptied.
//
// ED_OPEN: asks for the file unless OPEN_NAME names one. A cancelled dialog
// changes nothing. A file that cannot be read, or a path longer than
// OPEN_NAME holds, is error 5 and changes nothing. After a scan or load error
// the previous dataset stays, with its caption, journal and recent lists (the
// analysis state has been reset). A file read goes to the top of the recent
// list and of every "Recent Data..." submenu, and the editor shows it (opened
// when it is closed) with DATA_CHANGED 0 and SAVE_NAME blank. OPEN_NAME is
// blank afterwards.
//
// ED_OPENPATH: ED_OPEN of the file given, with the same guards and errors,
// without the chooser; a path longer than OPEN_NAME holds is error 5.
//
// ED_SAVDTA: Save As while the data have no file ("Untitled") or were read
// from a statistics program's file (isStatFileName), which holds more than
// the dataset keeps; message 3
// without variables; nothing with unchanged data; otherwise the data are
// written into DATA_FILE_NAME (a .sav or .dta file only once Save As wrote
// it), the first time after the file was read only
// after message 135. ED_SAVAS: message 3 without variables, else the "Save
// As" chooser and its overwrite questions, then the data are written, changed
// or not, in the form the chosen name's ending asks for (SAVEDATA: .sav and
// .dta as SPSS and Stata files, .zsav .por .sas7bdat .xpt refused with error
// 173, any other as text). A written file becomes DATA_FILE_NAME and SAVE_NAME, the caption
// shows it, DATA_CHANGED is 0. A write that fails is error 120, 162, 163 or
// 172 (left in
// ERROR_NUMBER too): the dataset, DATA_CHANGED and the journal are as they
// were, SAVE_NAME is blank, and the user can save elsewhere.
//
// ED_EXPORTCSV: message 3 without variables, else the chooser "Export for
// other programs (plain CSV)", error 174 for a name with a statistics
// program's ending (isStatFileName), message 1 for an existing file (No: warning
// 4), the "Line Endings" dialog (LF or CR LF), then the plain CSV written
// (files/plain_csv.h). An export is not a save: DATA_FILE_NAME, SAVE_NAME,
// the caption and DATA_CHANGED stay as they were. A write that fails is
// error 120 and leaves the old file.
//
// ED_PRN: the printer dialog, then the data printed (PRINTDATA); a cancelled
// dialog prints nothing, a printer that fails is error 17. The grid keeps
// the keyboard focus and any text being typed.

// ENTERQUERY and SAVEQUERY as above: false when the command must stop.
bool editsSettled();
