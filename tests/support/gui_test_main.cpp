// main() of the GUI tests: a real QApplication on the offscreen platform.
#include <QApplication>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/window.h"
#include "messages/messages.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Death tests re-run the binary: a fork of a process with a GUI is not safe.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // An ordinary desktop screen, set rather than left to chance; a test
    // binary for the small-screen rules passes TORVIK_SMALL_SCREEN=1, one
    // whose windows need the frames a window manager adds TORVIK_WINDOW_FRAMES=1.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        const char* screen = qEnvironmentVariableIsSet("TORVIK_SMALL_SCREEN")    ? TORVIK_SCREEN_800
                             : qEnvironmentVariableIsSet("TORVIK_WINDOW_FRAMES") ? TORVIK_SCREEN_FRAMED
                                                                                 : TORVIK_SCREEN_1280;
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + screen);
    }
    if (qEnvironmentVariableIsEmpty("TORVIK_SCREENSHOTS")) qputenv("TORVIK_SCREENSHOTS", TORVIK_SCREENSHOT_DIR);
    // The program's data folder (where the recovery copies go) is one of this
    // run's own, made only if something is written there: no test reaches
    // the user's.
    const std::string data = "/tmp/torvik-test-data-" + std::to_string(::getpid());
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    QApplication app(argc, argv);
    initPlatform();
    installMessageHandlers();
    const int status = RUN_ALL_TESTS();
    releaseWindows();
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
    return status;
}
