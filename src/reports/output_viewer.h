#pragma once
// The viewer of saved output: MA_OPENOUT (output_commands.h) asks for a
// saved ".txt", ".bmp" or ".png" file and shows it in a window inside the
// main window's frame, bound to GLOBAL_VAR.VIEWER_OPEN; one viewer at a
// time. A saved ".svg" or ".pdf" graph goes to the desktop's viewer for its
// kind (openDocument); a desktop without one is error 211.
//
// A text file is shown line for line: at most the first 250 characters of
// a line, without trailing blanks. A line holding a control or non-ASCII
// character before its last non-blank is error 213, and the viewer closes.
// A bitmap or PNG image is shown at the ROC graph's size. Any other ending
// of the name is error 211. A file that cannot be opened or read is error 1;
// a picture file that cannot be read as its ending says is error 213 like
// other invalid data.

#include "platform/window.h"

// What the viewer shows: the text of a reopened text file, the picture of
// a reopened bitmap. Both outlive the window, which only shows them.
const TextBox& viewerText();
const Graphics& viewerPicture();
