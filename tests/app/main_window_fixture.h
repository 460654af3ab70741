#pragma once
// A main window built as start-up builds it, in a temporary current folder
// that holds the files the program needs, and helpers to reach its menus.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "data/column_letters.h"
#include "state/global_state.h"
#include "app/history_file.h"
#include "app/main_window.h"
#include "platform/window.h"
#include "app/startup.h"
#include "data/dataset_store.h"
#include "support/gui_support.h"

class MainWindowTest : public ::testing::Test {
public:
    void SetUp() override
    {
        resetGlobalState();
        previous_ = QDir::currentPath();
        dir_ = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(dir_->isValid());
        QDir::setCurrent(dir_->path());
        // The history file must exist for the exit to write it.
        const std::vector<unsigned char> record = historyRecord();
        std::ofstream(HISTORY_FILE, std::ios::binary)
            .write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));
        ASSERT_TRUE(QFile::copy(TORVIK_HELP_CHM, HELP_FILE));
        SETPALETTE();
        MEASURESCREEN();
        unsigned char* block = nullptr;
        ALLOCMEM(block);
        ASSERT_NE(block, nullptr);
        std::memcpy(GLOBAL_VAR.DATA.UNSET_CELL, GLOBAL_VAR.DATA.CELL_STORE, CELL_BYTES);
        SETCOLUMNLETTERS();
    }

    void TearDown() override
    {
        if (windowExists(GLOBAL_VAR.MAIN_HANDLE)) {
            GLOBAL_VAR.MAIN_OPEN = 0;
            refresh(GLOBAL_VAR.MAIN_OPEN);  // closes through MA_EXIT
        }
        if (QWidget* help = helpWidget()) help->close();
        settle();
        QDir::setCurrent(previous_);
    }

    static void settle()
    {
        processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        processEvents();
    }

    // Writes a file into the current folder and returns its full path.
    std::string writeFile(const std::string& name, const std::string& content)
    {
        const std::string path = dir_->filePath(QString::fromStdString(name)).toStdString();
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    std::string folder() const { return dir_->path().toStdString(); }

    static QWidget* topLevel(const QString& caption)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == caption) return w;
        return nullptr;
    }
    static QWidget* mainWidget() { return topLevel(QStringLiteral("Torvik Main Window")); }
    static QWidget* helpWidget() { return topLevel(QStringLiteral("Torvik Help")); }

    // A menu's text without access-key marks.
    static QString plain(const QString& text)
    {
        QString t = text;
        t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
        t.remove(QLatin1Char('&'));
        t.replace(QStringLiteral("\x01"), QStringLiteral("&"));
        return t;
    }

    // The action reached by a path of plain texts from the menu bar, e.g.
    // {"File", "Recent Data...", "/data/a.csv"}.
    static QAction* menuItem(const std::vector<QString>& path)
    {
        QWidget* w = mainWidget();
        if (!w) return nullptr;
        QList<QAction*> actions = w->findChild<QMenuBar*>()->actions();
        QAction* found = nullptr;
        for (const QString& step : path) {
            found = nullptr;
            for (QAction* a : actions)
                if (plain(a->text()) == step) found = a;
            if (!found) return nullptr;
            if (found->menu()) actions = found->menu()->actions();
        }
        return found;
    }

    // The texts of a submenu's items, in order.
    static std::vector<std::string> itemTexts(const std::vector<QString>& path)
    {
        std::vector<std::string> out;
        QAction* a = menuItem(path);
        if (a && a->menu())
            for (QAction* item : a->menu()->actions()) out.push_back(plain(item->text()).toStdString());
        return out;
    }

private:
    QString previous_;
    std::unique_ptr<QTemporaryDir> dir_;
};
