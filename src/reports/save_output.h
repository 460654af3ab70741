#pragma once
// Saving results: the four text reports go together into one text file, the
// ROC graphs and the confidence-interval plot into picture files made from
// the temporary bitmaps the graph windows leave in the current folder: a
// bitmap (.bmp) copied as it is, or the same picture as a PNG image, an SVG
// drawing or a PDF document (.png, .svg, .pdf), the last two as vectors.
//
// MA_SAVOUT (output_commands.h) shows the "Save Output" dialog; the routines
// below are the saving steps behind its OK button.

#include <string>
#include <vector>

// The dialog's OK button. Asks for each kind of output in turn (text file,
// ROC graphs, confidence-interval plot) and saves it, each file through
// replaceFile (data/file_replace.h). A name without the
// expected ending (".txt"; for a graph ".bmp", ".png", ".svg" or ".pdf",
// letter case included) gets ".txt" or ".bmp" appended;
// an existing file is only replaced after the user agrees, otherwise the
// same file dialog comes again, as it does after error 120 (a file that
// cannot be written). A cancelled file dialog ends the command; what was
// saved before stays. Always closes the progress notice and returns 0.
int MA_SAVOUT_CB();

// Add the whole text of the frequency, probability, statistics or threshold
// window, byte for byte, to the text file being saved, which is written in
// one piece when all four have been added (replaceFile: the old file stays
// as it was when the writing fails, and the failure is error 120). Nothing
// for a window without text.
void MA_SAVOUT0();
void MA_SAVOUT1();
void MA_SAVOUT2();
void MA_SAVOUT5();

// Copies the ROC graphs of the last run to picture files under `name` (which
// ends in one of graphEndings(), the form of every file written). Several
// individual graphs (GROUP_COUNT > 1, GRAPH_MULTIPLE 0) are announced by
// message 201 and go to name(1).bmp, name(2).bmp, ... (or .png, .svg, .pdf),
// written over without asking; otherwise one file from tmpROCall.bmp
// (multiple mode) or tmpROCgrp1.bmp. A file that cannot be written: error 120
// is shown, ERROR_NUMBER stays 120 and no further file is written; otherwise
// ERROR_NUMBER is 0. A temporary bitmap that cannot be loaded is error 1.
void MA_SAVOUT4(const std::string& name);
// Copies tmpCIplot.bmp to `name`, with the forms and error rules of MA_SAVOUT4.
void MA_SAVOUT3(const std::string& name);

// The endings a graph file may have, each naming its form: ".bmp" (the
// default), ".png", ".svg", ".pdf".
std::vector<std::string> graphEndings();

// The name rule of the save dialogs: leading and trailing blanks dropped,
// then `ending` appended unless the name already ends in it exactly (letter
// case included) and has at least 5 characters.
std::string outputFileName(const std::string& chosen, const std::string& ending);
