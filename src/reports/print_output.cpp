/*
 * Prints the chosen reports and graphs as one job, to a printer or to a PDF file. Choices travel
 * as a PrintItems record, filled from the existing reports, from a list of names or from the
 * dialog's check boxes. printItemsOn then draws the chosen items in a fixed order and closes the
 * printer. Text reports are split into pages by PRINTOUTPUT, while graphs are read from the
 * temporary bitmaps in the current folder, which must already have been written.
 */
#include "reports/print_output.h"

#include <cstdio>
#include <ctime>

#include "state/global_state.h"
#include "data/value_text.h"
#include "messages/messages.h"
#include "reports/output_commands.h"
#include "reports/roc_graph.h"

namespace {

constexpr int LINES_PER_PAGE = 60;
constexpr int LINE_CHARACTERS = 80;
// With 60 lines to a page this allows 60000 printed lines per report; printing stops there.
constexpr int MAX_PAGES = 1000;

// Positions on the page are multiples of one character's width, which works only with a
// fixed-pitch font.
const FontSpec kPrintFont{"Courier New", 10, false, false};
const FontSpec kTitleFont{"Courier New", 10, true, false};

// The character cell of the printing font on the page, in printer pixels.
struct Cells {
    int w = 0, h = 0;
};

std::string twoDigits(int n)
{
    // The remainder also shortens the year: tm_year counts from 1900, so 125 prints as "25".
    char s[8];
    std::snprintf(s, sizeof s, "%02d", n % 100);
    return s;
}

std::string pageNumberText(int page)
{
    const std::string s = "Page " + std::to_string(page);
    // Padding on the left to 20 characters keeps the right edge fixed: "Page 7" gets 14 blanks,
    // "Page 12" gets 13. Drawn 24 cells from the right side of the page, the number ends 4 cells
    // before it.
    return s.size() >= 20 ? s : std::string(20 - s.size(), ' ') + s;
}

void drawPageNumber(Printer& printer, const Cells& c, int page)
{
    printer.text(printer.pageWidth() - 24 * c.w, 3 * c.h, pageNumberText(page), kPrintFont);
}

// Starts a page and draws its header; page 0 means no page number.
Cells pageHeader(Printer& printer, const std::string& title, int page)
{
    if (!printer.newPage()) SHOERR(1);
    // The cell is measured on each new page and returned, so that the caller places its content by
    // the same measure as the header.
    const auto [w, h] = printer.textSize("X", kPrintFont);
    const Cells c{w, h};
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    const int y = 3 * c.h;
    // The pieces join without gaps: "Date:MM/" fills columns 3 to 10, the day with its slash 11 to
    // 13, the year 14 and 15, and the time starts at 16. Changing the length of one piece means
    // moving those after it.
    printer.text(3 * c.w, y, "Date:" + twoDigits(t.tm_mon + 1) + "/", kPrintFont);
    printer.text(11 * c.w, y, twoDigits(t.tm_mday) + "/", kPrintFont);
    printer.text(14 * c.w, y, twoDigits(t.tm_year), kPrintFont);
    printer.text(16 * c.w, y, " Time:" + twoDigits(t.tm_hour) + ":" + twoDigits(t.tm_min), kPrintFont);
    // Starts at column 10, like the report text and the bitmaps, so the title is centred over the
    // 80 columns of the body.
    printer.text(10 * c.w, y, CENTERTEXT(title, LINE_CHARACTERS), kTitleFont);
    if (page > 0) drawPageNumber(printer, c, page);
    return c;
}

// The next printed line: up to a CR LF (consumed) or 80 characters. A CR LF
// that follows 80 characters directly ends the same line, so that a full
// line of the report is not followed by an empty one that is not in it.
std::string takeLine(const char* text, long long length, long long& pos)
{
    // Needs both characters inside the text, so a CR as the very last character is not read past.
    // A lone CR or LF does not end a line and is copied like other characters.
    auto lineEndAt = [&](long long i) { return i + 1 < length && text[i] == '\r' && text[i + 1] == '\n'; };
    std::string line;
    // A line of 85 characters comes out as one of 80 and one of 5. Each call with text left moves
    // pos forward, even for an empty line, where the CR LF is consumed; the page loop relies on
    // this to finish.
    while (pos < length && static_cast<int>(line.size()) < LINE_CHARACTERS) {
        if (lineEndAt(pos)) {
            pos += 2;
            return line;
        }
        line += text[pos++];
    }
    if (lineEndAt(pos)) pos += 2;
    return line;
}

// A graph bitmap on its own page, under the header, as wide as the 80
// columns of a text report.
void printBitmap(Printer& printer, const std::string& file, const std::string& title, int page)
{
    const Cells c = pageHeader(printer, title, page);
    Picture picture;
    if (!picture.load(file)) SHOERR(1);
    if (!printer.drawPicture(picture, 10 * c.w, 7 * c.h, LINE_CHARACTERS * c.w, 0)) SHOERR(17);
    picture.release();
}

void printReport(Printer& printer, const ReportWindow& window, const std::string& title)
{
    // A report without a text box is skipped before a page is started, so it leaves no blank
    // sheet.
    if (!window.textBox) return;
    const std::string& text = window.textBox->text();
    PRINTOUTPUT(printer, text.data(), static_cast<long long>(text.size()), title);
}

// The numbers in these names do not give the printing order; printItemsOn does.
void MA_PRNOUT0(Printer& p) { printReport(p, GLOBAL_VAR.FREQ_WINDOW, "Input Data Frequencies"); }
void MA_PRNOUT1(Printer& p) { printReport(p, GLOBAL_VAR.PROB_WINDOW, "ROC Probabilities"); }
void MA_PRNOUT2(Printer& p) { printReport(p, GLOBAL_VAR.STAT_WINDOW, "ROC Statistics"); }
void MA_PRNOUT5(Printer& p) { printReport(p, GLOBAL_VAR.THRESH_WINDOW, "ROC Threshold Data"); }
void MA_PRNOUT4(Printer& p) { PRINTROC(p); }
void MA_PRNOUT3(Printer& p) { PRINTCIPLOT(p); }
void printComparison(Printer& p) { printReport(p, GLOBAL_VAR.COMPARE_WINDOW, "Comparison of ROC Areas"); }
void printPartial(Printer& p) { printReport(p, GLOBAL_VAR.PARTIAL_WINDOW, "Partial Area and Bootstrap Limits"); }
void printAccuracy(Printer& p) { printReport(p, GLOBAL_VAR.ACCURACY_WINDOW, "Accuracy at Cut-offs"); }
void printScreening(Printer& p) { printReport(p, GLOBAL_VAR.SCREEN_WINDOW, "Screening of Surrogates"); }

}  // namespace

PrintItems existingPrintItems()
{
    const GlobalVar& g = GLOBAL_VAR;
    // The values are matched to the members of PrintItems by position, so reordering that struct
    // would silently mix up the reports. The same holds for the list in MA_PRNOUT_CB.
    PrintItems items{g.FREQ_WINDOW.hasReport != 0,  g.PROB_WINDOW.hasReport != 0, g.STAT_WINDOW.hasReport != 0,
                      g.THRESH_WINDOW.hasReport != 0, g.ROC_WINDOW.hasReport != 0, g.CI_WINDOW.hasReport != 0,
                      g.COMPARE_WINDOW.hasReport != 0, g.PARTIAL_WINDOW.hasReport != 0,
                      g.ACCURACY_WINDOW.hasReport != 0};
    items.screening = g.SCREEN_WINDOW.hasReport != 0;
    return items;
}

bool printItemsNamed(const std::string& list, PrintItems& items)
{
    // Names are collected in a separate record, so items stays unchanged when the list is
    // rejected.
    PrintItems named;
    const std::pair<const char*, bool PrintItems::*> names[] = {
        {"freq", &PrintItems::frequencies}, {"prob", &PrintItems::probabilities}, {"stat", &PrintItems::statistics},
        {"thresh", &PrintItems::thresholds}, {"roc", &PrintItems::rocGraph},     {"ci", &PrintItems::ciPlot},
        {"compare", &PrintItems::comparison}, {"partial", &PrintItems::partial},
        {"accuracy", &PrintItems::accuracy},
        {"screen", &PrintItems::screening},
    };
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = list.find(',', start);
        // For "roc,ci" the first pass takes characters 0 to 2 and continues at 4; the second finds
        // no comma and takes the rest.
        const std::string name = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        bool known = false;
        for (const auto& [word, item] : names)
            if (name == word) {
                named.*item = true;
                known = true;
            }
        // An empty name matches nothing either, so an empty list or a trailing comma as in "roc,"
        // is refused as a whole.
        if (!known) return false;
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    items = named;
    return true;
}

namespace {
bool anyItem(const PrintItems& i)
{
    return i.frequencies || i.probabilities || i.statistics || i.thresholds || i.rocGraph || i.ciPlot || i.comparison ||
           i.partial || i.accuracy || i.screening;
}

void printItemsOn(Printer& printer, const PrintItems& i)
{
    if (i.frequencies) MA_PRNOUT0(printer);
    if (i.probabilities) MA_PRNOUT1(printer);
    if (i.statistics) MA_PRNOUT2(printer);
    if (i.thresholds) MA_PRNOUT5(printer);
    if (i.rocGraph) MA_PRNOUT4(printer);
    if (i.ciPlot) MA_PRNOUT3(printer);
    if (i.comparison) printComparison(printer);
    if (i.partial) printPartial(printer);
    if (i.accuracy) printAccuracy(printer);
    if (i.screening) printScreening(printer);
    // A PDF file that could not be written is no reason to end the program.
    if (!printer.close()) SHOERR(17);
}
}  // namespace

bool printOutputItems(const PrintItems& items)
{
    // Tested before the printer is opened, so that without a choice no printer dialog appears and
    // no empty job starts.
    if (!anyItem(items)) return false;
    Printer printer;
    if (!printer.open(FILE_SPEC.OUTPUT_FOLDER.trimmed())) return false;
    printItemsOn(printer, items);
    return true;
}

bool printOutputItemsToPdf(const PrintItems& items, const std::string& path, std::string& paper)
{
    if (!anyItem(items)) return false;
    Printer printer;
    if (!printer.openPdf(path)) return false;
    // Read while the printer is still open, since printItemsOn closes it. When the result is
    // false, paper is left as it was.
    paper = printer.paperName();
    printItemsOn(printer, items);
    return true;
}

int MA_PRNOUT()
{
    GlobalVar& g = GLOBAL_VAR;
    const PrintItems exist = existingPrintItems();
    // The check boxes work directly on these globals and MA_PRNOUT_CB reads them back, so they are
    // set afresh at each opening: a box starts checked exactly when its report exists.
    g.PRINT_FREQ = exist.frequencies;
    g.PRINT_PROB = exist.probabilities;
    g.PRINT_STAT = exist.statistics;
    g.PRINT_THRESH = exist.thresholds;
    g.PRINT_ROC = exist.rocGraph;
    g.PRINT_CIPLOT = exist.ciPlot;
    g.PRINT_COMPARE = exist.comparison;
    g.PRINT_PARTIAL = exist.partial;
    g.PRINT_ACCURACY = exist.accuracy;
    g.PRINT_SCREEN = exist.screening;

    Window w("Print Output");
    w.background(GLOBAL_CON.LIGHT_GREY).textColour(GLOBAL_CON.BLACK).font("Arial", 0.95);
    w.text("Check or uncheck the boxes to print the desired output.").newline(2);
    // Each row ties a label to its choice and to the hasReport flag of its window. A new report
    // needs a row here, a global for the choice and an entry in the callback.
    const struct {
        const char* label;
        int& choice;
        const int* exists;
    } boxes[] = {
        {"Frequencies of Input Data by Surrogate Value", g.PRINT_FREQ, &g.FREQ_WINDOW.hasReport},
        {"ROC Probabilities by Surrogate Value", g.PRINT_PROB, &g.PROB_WINDOW.hasReport},
        {"ROC Statistics", g.PRINT_STAT, &g.STAT_WINDOW.hasReport},
        {"Decision Threshold Data by Surrogate Value", g.PRINT_THRESH, &g.THRESH_WINDOW.hasReport},
        {"ROC Graphics", g.PRINT_ROC, &g.ROC_WINDOW.hasReport},
        {"Plot of Confidence Interval(s) for ROC Area", g.PRINT_CIPLOT, &g.CI_WINDOW.hasReport},
        {"Comparison of ROC Areas", g.PRINT_COMPARE, &g.COMPARE_WINDOW.hasReport},
        {"Partial Area and Bootstrap Limits", g.PRINT_PARTIAL, &g.PARTIAL_WINDOW.hasReport},
        {"Accuracy at Cut-offs", g.PRINT_ACCURACY, &g.ACCURACY_WINDOW.hasReport},
        {"Screening of Surrogates", g.PRINT_SCREEN, &g.SCREEN_WINDOW.hasReport},
    };
    for (const auto& b : boxes) w.indent(2).check(b.label, b.choice, {}, b.exists).newline();
    w.newline();
    w.button("OK", MA_PRNOUT_CB, GLOBAL_CON.GREEN, Default).indent(3).button("Cancel", {}, GLOBAL_CON.RED);
    w.centredRow();
    w.showModal();
    return KEEP_WINDOW_OPEN;
}

int MA_PRNOUT_CB()
{
    const GlobalVar& g = GLOBAL_VAR;
    PrintItems items{g.PRINT_FREQ == 1, g.PRINT_PROB == 1, g.PRINT_STAT == 1, g.PRINT_THRESH == 1,
                     g.PRINT_ROC == 1,  g.PRINT_CIPLOT == 1, g.PRINT_COMPARE == 1, g.PRINT_PARTIAL == 1,
                     g.PRINT_ACCURACY == 1};
    items.screening = g.PRINT_SCREEN == 1;
    printOutputItems(items);
    // Lets the dialog close, whether or not something was printed.
    return 0;
}

void PRINTOUTPUT(Printer& printer, const char* text, long long length, const std::string& title)
{
    if (!text || length <= 0) return;
    long long pos = 0;
    for (int page = 1; page <= MAX_PAGES && pos < length; ++page) {
        // Page 1 is started without a number, since a report of a single page carries none. With
        // 61 lines, the first page gets its number after its 60th line and the second page is
        // numbered in its header.
        const Cells c = pageHeader(printer, title, page >= 2 ? page : 0);
        int y = 7 * c.h;
        for (int line = 1; line <= LINES_PER_PAGE && pos < length; ++line) {
            std::string s = takeLine(text, length, pos);
            // Trailing blanks are dropped before drawing. A line with nothing else gives npos and
            // is drawn as a single blank, and still takes up its height on the page.
            const std::size_t end = s.find_last_not_of(' ');
            s = end == std::string::npos ? std::string(" ") : s.substr(0, end + 1);
            printer.text(10 * c.w, y, s, kPrintFont);
            y += c.h;
        }
        // The first page learns only at its end whether the report goes on.
        if (page == 1 && pos < length) drawPageNumber(printer, c, 1);
    }
}

void PRINTROC(Printer& printer)
{
    // Graphs are printed only while keepOpen is negative; otherwise the call returns before a page
    // is started.
    if (GLOBAL_VAR.ROC_WINDOW.keepOpen >= 0) return;
    // Either the current setting or the graph as drawn can mean a single picture of all groups.
    // Otherwise there is one file per group: three groups print tmpROCgrp1.bmp to tmpROCgrp3.bmp
    // on pages numbered 1 to 3.
    const bool oneGraph = TORVIK_VAR.SETTINGS.GRAPH_MULTIPLE == 1 || rocGraphMultiple();
    const int pages = oneGraph ? 1 : TORVIK_VAR.RUN.GROUP_COUNT;
    for (int n = 1; n <= pages; ++n) {
        const std::string file = oneGraph ? "tmpROCall.bmp" : "tmpROCgrp" + std::to_string(n) + ".bmp";
        printBitmap(printer, file, "ROC Graphics", pages > 1 ? n : 0);
    }
}

void PRINTCIPLOT(Printer& printer)
{
    // The same condition as for the ROC graphs, here on the interval plot's window. This plot is
    // one picture for the whole run, so its page has no number.
    if (GLOBAL_VAR.CI_WINDOW.keepOpen >= 0) return;
    printBitmap(printer, "tmpCIplot.bmp", "Confidence Interval Plot for ROC Area", 0);
}
