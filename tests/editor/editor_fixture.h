#pragma once
// The data editor opened as start-up opens it, on the 1280 x 1024 test
// screen, with helpers that act on it as a person does: keys, typing and
// clicks at the pixels of a cell.

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/startup.h"
#include "data/column_letters.h"
#include "data/dataset_store.h"
#include "editor/editor_entry.h"
#include "editor/editor_grid.h"
#include "editor/editor_window.h"
#include "support/scripted_user.h"
#include "support/scripted_user.h"
#include "platform/window.h"
#include "state/global_state.h"
#include "support/gui_support.h"

// A cell allocator that refuses all but the smallest block the store falls
// back to (60 cases x 20 variables), so that the capacities are within reach.
inline void* smallBlockOnly(std::size_t bytes)
{
    return bytes <= 60u * 20u * CELL_BYTES ? std::calloc(bytes, 1) : nullptr;
}

class EditorTest : public ::testing::Test {
public:
    void SetUp() override
    {
        resetGlobalState();
        SETPALETTE();
        MEASURESCREEN();
        unsigned char* block = nullptr;
        ALLOCMEM(block);
        ASSERT_NE(block, nullptr);
        std::memcpy(GLOBAL_VAR.DATA.UNSET_CELL, GLOBAL_VAR.DATA.CELL_STORE, CELL_BYTES);
        SETCOLUMNLETTERS();
        EDITOR_VAR.JOURNAL_FILE = std::tmpfile();
        EDITOR_VAR.CLIPBOARD_FILE = std::tmpfile();
    }

    void TearDown() override
    {
        closeEditor();
        if (EDITOR_VAR.JOURNAL_FILE) std::fclose(EDITOR_VAR.JOURNAL_FILE);
        if (EDITOR_VAR.CLIPBOARD_FILE) std::fclose(EDITOR_VAR.CLIPBOARD_FILE);
        EDITOR_VAR.JOURNAL_FILE = EDITOR_VAR.CLIPBOARD_FILE = nullptr;
    }

    // Closes the editor without its questions (what is pending is dropped).
    static void closeEditor()
    {
        if (EDITOR_VAR.EDITOR_OPEN == 0) return;
        EDITOR_VAR.DATA_CHANGED = 0;
        clearPending();
        ScriptedUser quiet;
        ED_EXIT();
        settle();
    }
    static void clearPending() { clearEditText(); }

    static void settle()
    {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    // A dataset: names, types ('N' or 'C') and rows of values as typed.
    static void load(const std::vector<std::string>& names, const std::string& types,
                     const std::vector<std::vector<std::string>>& rows)
    {
        Dataset& d = GLOBAL_VAR.DATA;
        d.N_VARS = int(names.size());
        d.N_CASES = int(rows.size());
        for (int v = 1; v <= d.N_VARS; ++v) {
            d.VAR_NAME[v] = names[v - 1].c_str();
            d.VAR_TYPE[v] = types[v - 1];
        }
        for (int c = 1; c <= d.N_CASES; ++c)
            for (int v = 1; v <= d.N_VARS; ++v) PUTVIRTUAL(rows[c - 1][v - 1], c, v);
    }

    static void open()
    {
        EDITOR();
        settle();
        ASSERT_EQ(EDITOR_VAR.EDITOR_OPEN, 1);
    }

    // The pixel at the middle of data cell (screen row, screen column), or of
    // the name cell of the column when row is 0.
    static std::pair<int, int> cellMiddle(int row, int col)
    {
        const EditorVar& e = EDITOR_VAR;
        const int x = e.LABEL_WIDTH + (col - 1) * e.CELL_WIDTH + e.CELL_WIDTH / 2;
        const int y = (row + 1) * e.ROW_HEIGHT + e.ROW_HEIGHT / 2;
        return {x, y};
    }
    static void click(int row, int col, bool shift = false)
    {
        const auto [x, y] = cellMiddle(row, col);
        userMouse(EDITOR_VAR.GRID_HANDLE, UserMouse::Click, x, y, shift);
        settle();
    }
    static void keys(const std::string& k)
    {
        userKeys(k, EDITOR_VAR.EDITOR_HANDLE);
        settle();
    }
    static void type(const std::string& text)
    {
        userType(text, EDITOR_VAR.EDITOR_HANDLE);
        settle();
    }
    static std::string status() { return statusLineText(EDITOR_VAR.EDITOR_HANDLE); }
    static std::string cellText(int c, int v) { return GETVIRTUAL(c, v); }
};
