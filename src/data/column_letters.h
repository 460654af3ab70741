#pragma once
// The column headings of the data editor: the spreadsheet names of columns
// 1 to 1000 (A to Z, AA to ZZ, AAA to ALL), each centred in 12 characters.

// Fills GLOBAL_CON.COLUMN_LETTERS[1..1000]. Always succeeds.
void SETCOLUMNLETTERS();
