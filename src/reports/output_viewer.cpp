#include "reports/output_viewer.h"

#include <cstdio>
#include <string>

#include "state/global_state.h"
#include "data/utf8_text.h"
#include "messages/messages.h"
#include "reports/output_commands.h"
#include "reports/report_text.h"

namespace {

constexpr std::size_t VIEWER_LINE = 250;  // characters kept of a line

// The viewer's contents outlive its window (they are never freed, so that
// nothing is torn down after the application object at exit).
TextBox& viewerBox()
{
    static TextBox* box = new TextBox;
    return *box;
}

Graphics& viewerRegion()
{
    static Graphics* region = new Graphics;
    return *region;
}

void closeViewer()
{
    if (GLOBAL_VAR.VIEWER_OPEN >= 0) return;
    GLOBAL_VAR.VIEWER_OPEN = 0;
    refresh(GLOBAL_VAR.VIEWER_OPEN);
}

// The viewer window around its one control, placed by `addContent`.
template <class AddContent>
void openViewer(const std::string& name, AddContent addContent)
{
    Window w(name, GLOBAL_VAR.MAIN_HANDLE);
    w.noMaximise().background(GLOBAL_CON.WHITE).textColour(GLOBAL_CON.BLACK).font("Courier New", 1.0);
    w.position(20, 10);
    addContent(w);
    w.openFlag(GLOBAL_VAR.VIEWER_OPEN);
    w.show();
}

// Reads one line without its end (LF, or CR LF). False at the end of the file.
bool readLine(std::FILE* file, std::string& line)
{
    line.clear();
    int c = std::getc(file);
    if (c == EOF) return false;
    while (c != EOF && c != '\n') {
        line += static_cast<char>(c);
        c = std::getc(file);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

// Only printable ASCII up to the last non-blank character.
// Printable ASCII, or the UTF-8 of names and values beyond ASCII.
bool plainText(const std::string& line)
{
    const std::size_t end = line.find_last_not_of(' ');
    if (end == std::string::npos) return true;
    return isPrintableUtf8(std::string_view(line).substr(0, end + 1));
}

void invalidData()
{
    GLOBAL_VAR.ERROR_NUMBER = 213;
    SHOERR(213);
    closeViewer();
}

void showTextFile(const std::string& name)
{
    TextBox& box = viewerBox();
    box.clear();
    openViewer(name, [&box](Window& w) {
        w.textBox(box, 80, 25, FontSpec{"Courier New", NORMAL_FONT_POINTS, false, false});
    });
    std::FILE* file = std::fopen(name.c_str(), "rb");
    if (!file) SHOERR(1);
    std::string text, line;
    while (readLine(file, line)) {
        if (line.size() > VIEWER_LINE) line.resize(utf8Prefix(line, VIEWER_LINE));
        if (!plainText(line)) {
            std::fclose(file);
            invalidData();
            return;
        }
        // In the form the report windows hold their text.
        addLine(text, 0, 0, line);
    }
    const bool readFailed = std::ferror(file) != 0;
    if (std::fclose(file) != 0 || readFailed) SHOERR(1);
    box.append(text);
    box.toTop();
}

void showBitmap(const std::string& name, PictureFormat format)
{
    Graphics& region = viewerRegion();
    // The ROC graph's size, which is what saved graphs have.
    region.resize(640, GLOBAL_VAR.SCREEN_HEIGHT < 700 ? 470 : 480, GLOBAL_CON.WHITE);
    openViewer(name, [&region](Window& w) {
        w.graphics(region);
        setCursorShape(w.lastControl(), CursorShape::Arrow);
    });
    Picture picture;
    // The file is the user's choice, not one of the program's own: one that
    // is no readable bitmap is invalid data, not a reason to stop the program.
    if (!picture.load(name, format)) {
        invalidData();
        return;
    }
    region.paint(picture, 0, 0);
    region.update();
    picture.release();
}

}  // namespace

const TextBox& viewerText() { return viewerBox(); }
const Graphics& viewerPicture() { return viewerRegion(); }

int MA_OPENOUT()
{
    closeViewer();
    GLOBAL_VAR.ERROR_NUMBER = 0;
    FILE_SPEC.OUTPUT_FILE_NAME.blank();
    const std::string name =
        openFileDialog("Open a Saved Output File:", "All Files", "*.*", FILE_SPEC.OUTPUT_FOLDER.trimmed());
    pause(0.5);
    const std::size_t first = name.find_first_not_of(' ');
    if (first == std::string::npos) return KEEP_WINDOW_OPEN;
    // The ending is judged on the name without surrounding blanks; the file
    // is opened under the name exactly as chosen.
    const std::string adjusted = name.substr(first, name.find_last_not_of(' ') - first + 1);
    FILE_SPEC.OUTPUT_FILE_NAME = adjusted;
    const std::size_t dot = adjusted.rfind('.');
    const std::string ending = dot == std::string::npos ? std::string() : adjusted.substr(dot);
    // A saved document is best seen in the desktop's own viewer, which
    // zooms into it and finds its texts; without one nothing here can show
    // it. A drawing Qt renders itself, in the viewer as a bitmap is shown.
    if (ending == ".pdf") {
        if (!openDocument(name)) {
            GLOBAL_VAR.ERROR_NUMBER = 211;
            SHOERR(211);
        }
        return KEEP_WINDOW_OPEN;
    }
    if (ending != ".txt" && ending != ".bmp" && ending != ".png" && ending != ".svg") {
        GLOBAL_VAR.ERROR_NUMBER = 211;
        SHOERR(211);
        return KEEP_WINDOW_OPEN;
    }
    SHOMSG(PROGRESS_NOTICE, 0, 0);
    if (ending == ".txt") showTextFile(name);
    else
        showBitmap(name, ending == ".png" ? PictureFormat::Png : ending == ".svg" ? PictureFormat::Svg : PictureFormat::Bmp);
    CLOSEWAIT();
    return KEEP_WINDOW_OPEN;
}
