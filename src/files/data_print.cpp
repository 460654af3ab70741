#include "files/data_print.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "state/global_state.h"
#include "data/dataset_store.h"
#include "data/value_text.h"
#include "messages/messages.h"

namespace {

constexpr int VARS_PER_PAGE = 5;
constexpr int CASES_PER_PAGE = 50;
constexpr int PAGES_BEFORE_ASKING = 20;
constexpr int TITLE_CHARACTERS = 100;

const FontSpec kFont{"Courier New", 10, false, false};
const FontSpec kBold{"Courier New", 10, true, false};

// The measures of one printout, in printer pixels.
struct Layout {
    int c = 0;          // a character cell
    int column = 0;     // a column of the table
    int line = 0;       // a row of the table
    int pageWidth = 0;
    int left = 0;       // the table's left edge
    double scale = 1;   // printer pixels per pixel of a 96 dpi screen
    // A distance of the layout, given in screen pixels, in printer pixels.
    int px(int screenPixels) const { return int(screenPixels * scale + 0.5); }
};

// The layout's offsets (the gaps between the texts and the rules, the
// places of the header and the title) are pixels of a screen. Taken as
// printer pixels, at 1200 dpi they shrank twelvefold while the font kept its
// size in points: the digits sat on the rules and touched the borders. So
// they and the rules' widths are scaled from 96 dpi to the printer's
// resolution, as far as the paper lets six columns and fifty rows stand on
// it: at the full scale the rows' gaps alone would push the last half of
// the rows off an A4 or Letter page.
double layoutScale(const Printer& printer, int textWidth, int textHeight)
{
    const double screen = printer.resolution() > 0 ? printer.resolution() / 96.0 : 1.0;
    // Across: six columns of the text and 31 pixels; down: the title and the
    // grid top (500 pixels), each row's text and 8 pixels, and a row's 8 below.
    const int columns = VARS_PER_PAGE + 1;
    const double across = double(printer.pageWidth() - columns * textWidth) / (columns * 31);
    const double down = double(printer.pageHeight() - CASES_PER_PAGE * textHeight) / (500 + CASES_PER_PAGE * 8 + 8);
    return std::max(1.0, std::min({screen, across, down}));
}

Layout measure(const Printer& printer)
{
    const auto [w, h] = printer.textSize("gXXXXXXXXXXy", kFont);
    Layout m;
    m.scale = layoutScale(printer, w, h);
    m.c = w / 12;
    m.column = w + m.px(31);
    m.line = h + m.px(8);
    m.pageWidth = printer.pageWidth();
    const int k = std::min(VARS_PER_PAGE + 1, GLOBAL_VAR.DATA.N_VARS + 1);
    m.left = std::max(0, m.pageWidth / 2 - 3 * m.c - k * m.column / 2);
    return m;
}

std::string twoDigits(int n)
{
    // The remainder matters for the year: tm_year counts from 1900, so 124 prints as "24".
    char s[8];
    std::snprintf(s, sizeof s, "%02d", n % 100);
    return s;
}

std::string rightJustified(const std::string& s, std::size_t width)
{
    // Text already too long is returned whole; the test also keeps the unsigned subtraction from
    // wrapping.
    return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

std::string title()
{
    const FileSpec& f = FILE_SPEC;
    // The editor names data without a file "Untitled".
    if (f.DATA_FILE_NAME.isBlank() || f.DATA_FILE_NAME == "Untitled")
        return CENTERTEXT("Untitled Data in Current Memory", TITLE_CHARACTERS);
    if (EDITOR_VAR.DATA_CHANGED == 1) return CENTERTEXT("Unsaved Data in Current Memory", TITLE_CHARACTERS);
    return CENTERTEXT(f.DATA_FILE_NAME.trimmed(), TITLE_CHARACTERS);
}

void header(Printer& printer, const Layout& m, const std::tm& t, int page, int pages)
{
    const int y = m.px(100);
    printer.text(3 * m.c, y, "Date:" + twoDigits(t.tm_mon + 1) + "/", kFont);
    printer.text(11 * m.c, y, twoDigits(t.tm_mday) + "/", kFont);
    printer.text(14 * m.c, y, twoDigits(t.tm_year), kFont);
    printer.text(16 * m.c, y, " Time:" + twoDigits(t.tm_hour) + ":" + twoDigits(t.tm_min), kFont);
    printer.text(m.pageWidth - 24 * m.c, y,
                 rightJustified("Page " + std::to_string(page) + " of " + std::to_string(pages), 20), kFont);
}

// One page: variables first..first+4 and cases row..row+49, as far as they go.
void printBlock(Printer& printer, const Layout& m, const std::string& heading, int first, int row)
{
    const Dataset& d = GLOBAL_VAR.DATA;
    const int lastVar = std::min(first + VARS_PER_PAGE - 1, d.N_VARS);
    const int lastCase = std::min(row + CASES_PER_PAGE - 1, d.N_CASES);
    const int v = lastVar - first + 1;
    const int rows = std::max(0, lastCase - row + 1);
    auto columnX = [&](int j) { return m.left + m.px(15) + j * m.column; };

    int y = m.px(300);
    printer.text(0, y, heading, kBold);
    const int gridTop = y + m.px(200);
    y = gridTop - m.px(3);
    printer.text(m.left, y, "      Case  ", kBold);
    for (int j = 1; j <= v; ++j) printer.text(columnX(j), y, CENTERTEXT(d.VAR_NAME[first + j - 1].trimmed(), 12), kBold);
    for (int c = row; c <= lastCase; ++c) {
        y += m.line;
        printer.text(m.left, y, rightJustified(std::to_string(c), 10), kBold);
        for (int j = 1; j <= v; ++j) printer.text(columnX(j), y, GETVIRTUAL(c, first + j - 1, 12), kFont);
    }

    const int gridLeft = m.left + m.column;
    const int gridRight = m.left + (v + 1) * m.column;
    const int gridBottom = gridTop + rows * m.line;
    printer.setLineWidth(m.px(1));
    printer.line(m.left + 5 * m.c, gridTop, gridLeft, gridTop);
    printer.line(gridLeft, gridTop - m.line, gridLeft, gridTop);
    printer.rectangle(gridLeft, gridTop, gridRight, gridBottom);
    for (int i = 1; i < rows; ++i) printer.line(gridLeft, gridTop + i * m.line, gridRight, gridTop + i * m.line);
    for (int j = 1; j < v; ++j) printer.line(gridLeft + j * m.column, gridTop, gridLeft + j * m.column, gridBottom);
}

}  // namespace

int dataPageCount()
{
    const Dataset& d = GLOBAL_VAR.DATA;
    if (d.N_VARS <= 0) return 0;
    // Both divisions round up: 7 variables and 120 cases give 2 * 3 = 6 pages. Without cases there
    // is still one page down, showing the variable names.
    const int across = (d.N_VARS + VARS_PER_PAGE - 1) / VARS_PER_PAGE;
    const int down = std::max(1, (d.N_CASES + CASES_PER_PAGE - 1) / CASES_PER_PAGE);
    return across * down;
}

void PRINTDATA(Printer& printer, bool askPages)
{
    const Dataset& d = GLOBAL_VAR.DATA;
    if (d.N_VARS <= 0) return;
    GLOBAL_VAR.ERROR_NUMBER = 0;
    const int pages = dataPageCount();
    // Exactly 20 pages print unasked. A declined prompt leaves ERROR_NUMBER at 0, so it doesn't
    // count as a failure.
    if (askPages && pages > PAGES_BEFORE_ASKING && SHOMSG(109, pages, 2) != 1) return;

    const Layout m = measure(printer);
    const std::string heading = title();
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);

    int first = 1, row = 1;
    for (int page = 1; page <= pages; ++page) {
        if (!printer.newPage()) {
            GLOBAL_VAR.ERROR_NUMBER = 1;
            return;
        }
        header(printer, m, t, page, pages);
        printBlock(printer, m, heading, first, row);
        // Goes down the cases before moving across: with 7 variables and 120 cases, row runs 1,
        // 51, 101 for first = 1, then again for first = 6.
        if (row + CASES_PER_PAGE - 1 < d.N_CASES) {
            row += CASES_PER_PAGE;
        } else {
            row = 1;
            first += VARS_PER_PAGE;
        }
    }
}

bool printDataToPdf(const std::string& path)
{
    // PRINTDATA returns without resetting ERROR_NUMBER when there are no variables, so that case
    // must end here, before a PDF is opened.
    if (dataPageCount() == 0) return false;
    Printer printer;
    if (!printer.openPdf(path)) return false;
    PRINTDATA(printer, false);
    const bool printed = GLOBAL_VAR.ERROR_NUMBER == 0;
    // close() stands first so that it runs even when printing failed.
    return printer.close() && printed;
}
