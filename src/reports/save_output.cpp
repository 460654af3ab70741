#include "reports/save_output.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "state/global_state.h"
#include "platform/window.h"
#include "data/file_replace.h"
#include "messages/messages.h"
#include "reports/output_commands.h"
#include "reports/roc_graph.h"

namespace {

// The text of the file being saved while MA_SAVOUT_CB runs: gathered whole,
// then written in one piece, so that a failure leaves the old file as it was.
std::string OUTPUT_TEXT;

void writeWindowText(const ReportWindow& window)
{
    if (window.textBox) OUTPUT_TEXT += window.textBox->text();
}

bool readWholeFile(const std::string& name, std::string& bytes)
{
    std::FILE* f = std::fopen(name.c_str(), "rb");
    if (!f) return false;
    char block[65536];
    std::size_t n;
    while ((n = std::fread(block, 1, sizeof block, f)) > 0) bytes.append(block, n);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

bool fileExists(const std::string& name)
{
    std::error_code ec;
    return std::filesystem::exists(name, ec);
}

// Asks for the name to save under, with the name rule and the overwrite
// question (any answer but Yes asks again). Empty when the user cancelled.
std::string askOutputName(const std::string& title, const std::string& filterName, const std::string& pattern,
                          const std::string& ending)
{
    for (;;) {
        FILE_SPEC.OUTPUT_FILE_NAME.blank();
        const std::string answer =
            saveFileDialog(title, filterName, pattern, FILE_SPEC.OUTPUT_FOLDER.trimmed());
        if (answer.find_first_not_of(' ') == std::string::npos) return {};
        const std::string name = outputFileName(answer, ending);
        // The record keeps what fits of the name; the file is written under
        // the whole of it, so a long path is never cut into another file's.
        FILE_SPEC.OUTPUT_FILE_NAME = name;
        if (fileExists(name) && SHOMSG(1, 0, 2) != 1) continue;
        return name;
    }
}

// The text file of the chosen reports. False when the user cancelled.
bool saveReports()
{
    GlobalVar& g = GLOBAL_VAR;
    for (;;) {
        const std::string name = askOutputName("Save Textual Data As:", "Text Files", "*.txt", ".txt");
        if (name.empty()) return false;
        SHOMSG(5, 0, 0);
        OUTPUT_TEXT.clear();
        if (g.SAVE_FREQ == 1) MA_SAVOUT0();
        if (g.SAVE_PROB == 1) MA_SAVOUT1();
        if (g.SAVE_STAT == 1) MA_SAVOUT2();
        if (g.SAVE_THRESH == 1) MA_SAVOUT5();
        if (g.SAVE_COMPARE == 1) writeWindowText(g.COMPARE_WINDOW);
        const int written = replaceFileWith(name, OUTPUT_TEXT.data(), OUTPUT_TEXT.size());
        OUTPUT_TEXT.clear();
        if (written != 0) {
            g.ERROR_NUMBER = 120;
            SHOERR(120);
            continue;
        }
        FILE_SPEC.OUTPUT_FILE_NAME.blank();
        return true;
    }
}

// One kind of graph: asks for the name until the saving succeeds. False
// when the user cancelled.
bool saveGraph(const std::string& title, void (*save)(const std::string&))
{
    for (;;) {
        const std::string name = askOutputName(title, "Bitmap File", "*.bmp", ".bmp");
        if (name.empty()) return false;
        save(name);
        if (GLOBAL_VAR.ERROR_NUMBER == 0) return true;
    }
}

// Copies a temporary bitmap byte for byte (failure to read it: error 1)
// to `to`, which it replaces only once it is whole (failure: error 120,
// left in ERROR_NUMBER). True when written.
bool copyBitmap(const std::string& from, const std::string& to)
{
    std::string bytes;
    if (!readWholeFile(from, bytes) || bytes.empty()) SHOERR(1);
    const bool written = replaceFileWith(to, bytes.data(), bytes.size()) == 0;
    if (!written) {
        GLOBAL_VAR.ERROR_NUMBER = 120;
        SHOERR(120);
    }
    return written;
}

}  // namespace

std::string outputFileName(const std::string& chosen, const std::string& ending)
{
    const std::size_t first = chosen.find_first_not_of(' ');
    if (first == std::string::npos) return ending;
    const std::size_t last = chosen.find_last_not_of(' ');
    std::string name = chosen.substr(first, last - first + 1);
    const bool hasEnding = name.size() >= ending.size() &&
                           name.compare(name.size() - ending.size(), ending.size(), ending) == 0;
    if (name.size() < 5 || !hasEnding) name += ending;
    return name;
}

int MA_SAVOUT()
{
    GlobalVar& g = GLOBAL_VAR;
    g.SAVE_FREQ = g.FREQ_WINDOW.hasReport ? 1 : 0;
    g.SAVE_PROB = g.PROB_WINDOW.hasReport ? 1 : 0;
    g.SAVE_STAT = g.STAT_WINDOW.hasReport ? 1 : 0;
    g.SAVE_THRESH = g.THRESH_WINDOW.hasReport ? 1 : 0;
    g.SAVE_ROC = g.ROC_WINDOW.hasReport ? 1 : 0;
    g.SAVE_CI = g.CI_WINDOW.hasReport ? 1 : 0;
    g.SAVE_COMPARE = g.COMPARE_WINDOW.hasReport ? 1 : 0;

    Window w("Save Output");
    w.background(GLOBAL_CON.LIGHT_GREY).textColour(GLOBAL_CON.BLACK).font("Arial", 0.95);
    w.text("Check or uncheck the boxes to save the desired output.").newline(2);
    w.text("The following will be saved into a single text (.txt) file.").newline();
    w.check("Frequencies of Input Data by Surrogate Value", g.SAVE_FREQ, {}, &g.FREQ_WINDOW.hasReport).newline();
    w.check("ROC Probabilities by Surrogate Value", g.SAVE_PROB, {}, &g.PROB_WINDOW.hasReport).newline();
    w.check("ROC Statistics", g.SAVE_STAT, {}, &g.STAT_WINDOW.hasReport).newline();
    w.check("Decision Threshold Data by Surrogate Value", g.SAVE_THRESH, {}, &g.THRESH_WINDOW.hasReport)
        .newline();
    w.check("Comparison of ROC Areas", g.SAVE_COMPARE, {}, &g.COMPARE_WINDOW.hasReport).newline(2);
    w.text("The following will be saved into separate bitmap (.bmp) files.").newline();
    w.check("ROC Graphics", g.SAVE_ROC, {}, &g.ROC_WINDOW.hasReport).newline();
    w.check("Plot of Confidence Interval(s) for ROC Area", g.SAVE_CI, {}, &g.CI_WINDOW.hasReport).newline(3);
    w.button("OK", MA_SAVOUT_CB, GLOBAL_CON.GREEN, Default).button("Cancel", {}, GLOBAL_CON.RED).centredRow();
    w.showModal();
    return 2;
}

int MA_SAVOUT_CB()
{
    GlobalVar& g = GLOBAL_VAR;
    g.ERROR_NUMBER = 0;
    const bool anyReport = g.SAVE_FREQ == 1 || g.SAVE_PROB == 1 || g.SAVE_STAT == 1 || g.SAVE_THRESH == 1 ||
                           g.SAVE_COMPARE == 1;
    bool going = !anyReport || saveReports();
    if (going && g.SAVE_ROC == 1) going = saveGraph("Save ROC Graphics As:", MA_SAVOUT4);
    if (going && g.SAVE_CI == 1) saveGraph("Save Confidence Interval Plot As:", MA_SAVOUT3);
    CLOSEWAIT();
    return 0;
}

void MA_SAVOUT0() { writeWindowText(GLOBAL_VAR.FREQ_WINDOW); }
void MA_SAVOUT1() { writeWindowText(GLOBAL_VAR.PROB_WINDOW); }
void MA_SAVOUT2() { writeWindowText(GLOBAL_VAR.STAT_WINDOW); }
void MA_SAVOUT5() { writeWindowText(GLOBAL_VAR.THRESH_WINDOW); }

void MA_SAVOUT4(const std::string& name)
{
    // Cleared here too, so that a name that failed before does not make a
    // good one look failed.
    GLOBAL_VAR.ERROR_NUMBER = 0;
    const int groups = TORVIK_VAR.RUN.GROUP_COUNT;
    const int multiple = TORVIK_VAR.SETTINGS.GRAPH_MULTIPLE == 1 || rocGraphMultiple() ? 1 : 0;
    if (groups > 1 && multiple == 0) {
        SHOMSG(201, groups, 1);
        const std::string stem = name.substr(0, name.size() - 4);  // without its ".bmp"
        for (int k = 1; k <= groups; ++k)
            if (!copyBitmap("tmpROCgrp" + std::to_string(k) + ".bmp", stem + "(" + std::to_string(k) + ").bmp")) return;
        return;
    }
    copyBitmap(multiple == 1 ? "tmpROCall.bmp" : "tmpROCgrp1.bmp", name);
}

void MA_SAVOUT3(const std::string& name)
{
    GLOBAL_VAR.ERROR_NUMBER = 0;
    copyBitmap("tmpCIplot.bmp", name);
}
