#pragma once
// Saving the dataset to a data file.
//
// Save and Save As choose the file with OPENDATASAVEFILE and write it with
// SAVEDATA. No file is held open between the two or after them: each
// SAVEDATA writes the whole file anew and puts it in place at once
// (files/data_writer.h), so a failed save leaves the old file as it was.

// Decides the file to save into. ask 1: the "Save As" dialog (filter "All
// Files", starting in DATA_FOLDER) puts the chosen path into SAVE_NAME;
// ask 0: SAVE_NAME as the caller set it. An existing file asks message 1
// (message 135 when SAVE_NAME is DATA_FILE_NAME, the file that was read);
// declined, SAVE_NAME is blanked and warning 4 shown. Yes lets the reader's
// DATA_FILE go if it is still open. A target that cannot be written (read-
// only, a folder that takes no new file, a chosen path longer than the 129
// characters SAVE_NAME holds), or a DATA_FILE that fails to close, shows
// error 120 (also left in ERROR_NUMBER) and blanks SAVE_NAME; so does an
// ending of a statistics program's file that is read but not written
// (.zsav, .por, .sas7bdat, .xpt), with error 173, before any question.
// On return a blank SAVE_NAME means nothing is to be saved.
void OPENDATASAVEFILE(int ask);
// Writes the dataset into SAVE_NAME in the form its ending asks for
// (writeDataFileAs, files/stat_file_writer.h): an SPSS file for .sav, a
// Stata file for .dta, the text data file for any other name.
// ERROR_NUMBER: 0; 19 when SAVE_NAME is blank; 120 when the file could not
// be written, the old one then being untouched; 162 or 163 for a text file,
// 172 or 173 for a statistics program's, that cannot hold the data. The
// caller shows the error; the dataset and DATA_CHANGED never change here.
void SAVEDATA();
