#pragma once
// Saving the dataset to a data file, and the two guards of the commands that
// would lose edits.

// Settles a cell entry typed in the editor but not yet entered (message 104
// asks). ERROR_NUMBER is 0 afterwards unless entering it failed; callers stop
// when it is not 0. Does nothing while the editor is closed.
void ENTERQUERY();
// Offers to save altered data (message 101, Yes/No/Cancel) while the editor
// is open, the data have changed and there is a variable. answer (set to 0 by
// the caller) becomes 3 when the user cancelled: the calling command stops.
// Otherwise answer is left as it was.
void SAVEQUERY(int& answer);
