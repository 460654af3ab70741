#include "reports/save_output.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "state/global_state.h"
#include "platform/window.h"
#include "data/file_replace.h"
#include "messages/messages.h"
#include "reports/output_commands.h"
#include "reports/roc_graph.h"

namespace {

// A save that failed because the disk is full says so (165); any other
// failure is 120, whose text asks whether the file is read-only.
int saveError() { return errno == ENOSPC || errno == EDQUOT ? 165 : 120; }

// The text of the file being saved while MA_SAVOUT_CB runs: gathered whole,
// then written in one piece, so that a failure leaves the old file as it was.
std::string OUTPUT_TEXT;
const bool outputTextReset = registerStateReset([] { OUTPUT_TEXT.clear(); });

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

const std::vector<FileFilter> TEXT_FILTERS = {{"Text Files", "*.txt"}};
// The first is what a name without one of these endings gets.
const std::vector<FileFilter> GRAPH_FILTERS = {
    {"Bitmap File", "*.bmp"}, {"PNG Image", "*.png"}, {"SVG Drawing", "*.svg"}, {"PDF Document", "*.pdf"}};

std::string endingOf(const FileFilter& filter) { return filter.pattern.substr(1); }

bool endsWith(const std::string& name, const std::string& ending)
{
    return name.size() >= ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0;
}

// The ending the name rule makes sure of: the chosen name's own when it is
// one of the filters', else the first filter's.
std::string endingFor(const std::string& chosen, const std::vector<FileFilter>& filters)
{
    const std::string name = chosen.substr(0, chosen.find_last_not_of(' ') + 1);
    for (const FileFilter& f : filters)
        if (endsWith(name, endingOf(f))) return endingOf(f);
    return endingOf(filters.front());
}

// Asks for the name to save under, with the name rule and the overwrite
// question (any answer but Yes asks again). Empty when the user cancelled.
std::string askOutputName(const std::string& title, const std::vector<FileFilter>& filters)
{
    for (;;) {
        FILE_SPEC.OUTPUT_FILE_NAME.blank();
        const std::string folder = FILE_SPEC.OUTPUT_FOLDER.trimmed();
        const std::string answer = filters.size() == 1
                                       ? saveFileDialog(title, filters[0].name, filters[0].pattern, folder)
                                       : saveFileDialog(title, filters, folder);
        if (answer.find_first_not_of(' ') == std::string::npos) return {};
        const std::string name = outputFileName(answer, endingFor(answer, filters));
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
        const std::string name = askOutputName("Save Textual Data As:", TEXT_FILTERS);
        if (name.empty()) return false;
        SHOMSG(PROGRESS_NOTICE, 0, 0);
        OUTPUT_TEXT.clear();
        if (g.SAVE_FREQ == 1) MA_SAVOUT0();
        if (g.SAVE_PROB == 1) MA_SAVOUT1();
        if (g.SAVE_STAT == 1) MA_SAVOUT2();
        if (g.SAVE_THRESH == 1) MA_SAVOUT5();
        if (g.SAVE_COMPARE == 1) writeWindowText(g.COMPARE_WINDOW);
        if (g.SAVE_PARTIAL == 1) writeWindowText(g.PARTIAL_WINDOW);
        if (g.SAVE_ACCURACY == 1) writeWindowText(g.ACCURACY_WINDOW);
        if (g.SAVE_SCREEN == 1) writeWindowText(g.SCREEN_WINDOW);
        const int written = replaceFileWith(name, OUTPUT_TEXT.data(), OUTPUT_TEXT.size());
        OUTPUT_TEXT.clear();
        if (written != 0) {
            g.ERROR_NUMBER = saveError();
            SHOERR(g.ERROR_NUMBER);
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
        const std::string name = askOutputName(title, GRAPH_FILTERS);
        if (name.empty()) return false;
        save(name);
        if (GLOBAL_VAR.ERROR_NUMBER == 0) return true;
    }
}

PictureFormat graphFormat(const std::string& name)
{
    if (endsWith(name, ".png")) return PictureFormat::Png;
    if (endsWith(name, ".svg")) return PictureFormat::Svg;
    if (endsWith(name, ".pdf")) return PictureFormat::Pdf;
    return PictureFormat::Bmp;
}

// Writes the picture of a temporary bitmap under `to`, in the form its
// ending names, replacing `to` only once it is whole (failure: error 120,
// left in ERROR_NUMBER). A bitmap is copied byte for byte; the other forms
// are made from what the graph window drew, or from the bitmap's pixels when
// this program did not draw it. A temporary bitmap that is needed and cannot
// be read is error 1. True when written.
bool copyGraph(const std::string& from, const std::string& to)
{
    const PictureFormat format = graphFormat(to);
    const Drawing* drawn = format == PictureFormat::Bmp ? nullptr : graphDrawing(from);
    std::string bytes;
    bool made = true;
    if (drawn) {
        made = drawn->encode(format, bytes);
    } else if (format == PictureFormat::Bmp) {
        if (!readWholeFile(from, bytes) || bytes.empty()) SHOERR(1);
    } else {
        Picture picture;
        if (!picture.load(from)) SHOERR(1);
        made = Drawing(picture).encode(format, bytes);
        picture.release();
    }
    errno = 0;
    const bool written = made && replaceFileWith(to, bytes.data(), bytes.size()) == 0;
    if (!written) {
        GLOBAL_VAR.ERROR_NUMBER = saveError();
        SHOERR(GLOBAL_VAR.ERROR_NUMBER);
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
    if (name.size() < 5 || !endsWith(name, ending)) name += ending;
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
    g.SAVE_PARTIAL = g.PARTIAL_WINDOW.hasReport ? 1 : 0;
    g.SAVE_ACCURACY = g.ACCURACY_WINDOW.hasReport ? 1 : 0;
    g.SAVE_SCREEN = g.SCREEN_WINDOW.hasReport ? 1 : 0;

    Window w("Save Output");
    w.background(GLOBAL_CON.LIGHT_GREY).textColour(GLOBAL_CON.BLACK).font("Arial", 0.95);
    w.text("Check or uncheck the boxes to save the desired output.").newline(2);
    w.text("The following will be saved into a single text (.txt) file.").newline();
    w.check("Frequencies of Input Data by Surrogate Value", g.SAVE_FREQ, {}, &g.FREQ_WINDOW.hasReport).newline();
    w.check("ROC Probabilities by Surrogate Value", g.SAVE_PROB, {}, &g.PROB_WINDOW.hasReport).newline();
    w.check("ROC Statistics", g.SAVE_STAT, {}, &g.STAT_WINDOW.hasReport).newline();
    w.check("Decision Threshold Data by Surrogate Value", g.SAVE_THRESH, {}, &g.THRESH_WINDOW.hasReport)
        .newline();
    w.check("Comparison of ROC Areas", g.SAVE_COMPARE, {}, &g.COMPARE_WINDOW.hasReport).newline();
    w.check("Partial Area and Bootstrap Limits", g.SAVE_PARTIAL, {}, &g.PARTIAL_WINDOW.hasReport).newline();
    w.check("Accuracy at Cut-offs", g.SAVE_ACCURACY, {}, &g.ACCURACY_WINDOW.hasReport).newline();
    w.check("Screening of Surrogates", g.SAVE_SCREEN, {}, &g.SCREEN_WINDOW.hasReport).newline(2);
    w.text("The following will be saved into separate picture files (.bmp, .png, .svg or .pdf).").newline();
    w.check("ROC Graphics", g.SAVE_ROC, {}, &g.ROC_WINDOW.hasReport).newline();
    w.check("Plot of Confidence Interval(s) for ROC Area", g.SAVE_CI, {}, &g.CI_WINDOW.hasReport).newline(3);
    w.button("OK", MA_SAVOUT_CB, GLOBAL_CON.GREEN, Default).button("Cancel", {}, GLOBAL_CON.RED).centredRow();
    w.showModal();
    return KEEP_WINDOW_OPEN;
}

int MA_SAVOUT_CB()
{
    GlobalVar& g = GLOBAL_VAR;
    g.ERROR_NUMBER = 0;
    const bool anyReport = g.SAVE_FREQ == 1 || g.SAVE_PROB == 1 || g.SAVE_STAT == 1 || g.SAVE_THRESH == 1 ||
                           g.SAVE_COMPARE == 1 || g.SAVE_PARTIAL == 1 || g.SAVE_ACCURACY == 1 || g.SAVE_SCREEN == 1;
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
        // Every graph ending has four characters.
        const std::string stem = name.substr(0, name.size() - 4), ending = name.substr(stem.size());
        for (int k = 1; k <= groups; ++k)
            if (!copyGraph("tmpROCgrp" + std::to_string(k) + ".bmp", stem + "(" + std::to_string(k) + ")" + ending))
                return;
        return;
    }
    copyGraph(multiple == 1 ? "tmpROCall.bmp" : "tmpROCgrp1.bmp", name);
}

void MA_SAVOUT3(const std::string& name)
{
    GLOBAL_VAR.ERROR_NUMBER = 0;
    copyGraph("tmpCIplot.bmp", name);
}

std::vector<std::string> graphEndings()
{
    std::vector<std::string> endings;
    for (const FileFilter& f : GRAPH_FILTERS) endings.push_back(endingOf(f));
    return endings;
}
