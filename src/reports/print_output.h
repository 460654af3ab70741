#pragma once
// Printing results: the text reports from the text their windows hold,
// the ROC graphs and the confidence-interval plot from the temporary bitmaps
// the graph windows leave in the current folder. All chosen items go into
// one print job, in a fixed order, after the printer dialog has been
// answered once.
//
// Every page starts with the same header in Courier New of 10 points, all
// positions in character cells w x h of that font: "Date:MM/DD/YY" at 3w,
// " Time:HH:MM" at 16w, the title centred in 80 columns in bold at 10w, on
// the line at 3h; and, where pages are numbered, "Page n" right-justified in
// 20 characters at the page width less 24w.

#include <string>

#include "platform/window.h"

// The items that can be printed (for MA_PRNOUT_CB and the batch tool).
struct PrintItems {
    bool frequencies = false;
    bool probabilities = false;
    bool statistics = false;
    bool thresholds = false;
    bool rocGraph = false;
    bool ciPlot = false;
    bool comparison = false;  // the "Comparison of ROC Areas" report
    bool partial = false;     // the "Partial Area and Bootstrap Limits" report
    bool accuracy = false;    // the "Accuracy at Cut-offs" report
    bool screening = false;   // the "Screening of Surrogates" report, printed last
};

// The items that exist now: the reports by the hasReport flags of their
// windows, the graphs by those of the graph windows.
PrintItems existingPrintItems();

// The items named in a comma-separated list of freq, prob, stat, thresh,
// roc, ci, compare, partial, accuracy and screen (the batch tool's --print-items). False for an empty list or
// an unknown name; `items` is then unchanged.
bool printItemsNamed(const std::string& list, PrintItems& items);

// Opens the printer dialog once and prints the chosen items into one job, in
// the order frequencies, probabilities, statistics, thresholds, ROC graph,
// confidence-interval plot, comparison of areas, partial area, accuracy at cut-offs, screening. Returns false, printing nothing and showing
// nothing, when no item is chosen or the printer dialog was cancelled.
// A printer that cannot be started or finished is error 1 (fatal), like a
// graph bitmap that cannot be loaded; a bitmap that cannot be printed is
// error 17.
bool printOutputItems(const PrintItems& items);
// The same print job into the PDF file `path`, without a dialog, on the
// default printer's paper, whose key goes into `paper`.
bool printOutputItemsToPdf(const PrintItems& items, const std::string& path, std::string& paper);

// The "Print Output" dialog's OK button: prints the ticked items
// (printOutputItems). Returns 0, which closes the dialog.
int MA_PRNOUT_CB();

// One text report: pages of at most 60 lines of at most 80 characters, each
// line ended by CR LF in the text or cut after 80 characters (a CR LF right
// after 80 characters ends that same line). A line of blanks is printed as
// one blank, other lines without their trailing blanks. Page n >= 2 carries
// its number from the start; page 1 only when a second page follows, so a
// report that fits on one page carries none. Prints nothing when the text is
// not set or its length is not positive; stops after 1000 pages.
void PRINTOUTPUT(Printer& printer, const char* text, long long length, const std::string& title);

// The ROC graphs, while the ROC window is open: one page from tmpROCall.bmp
// when all groups share one graph, else one page per group from
// tmpROCgrp{n}.bmp, numbered when there is more than one.
void PRINTROC(Printer& printer);
// The confidence-interval plot from tmpCIplot.bmp on one page, while its
// window is open.
void PRINTCIPLOT(Printer& printer);
