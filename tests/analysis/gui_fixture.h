#pragma once
// The base of the analysis GUI tests: a clean global state for every test,
// run in a folder of its own (the graphs write their temporary bitmaps into
// the current folder).

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "state/global_state.h"
#include "messages/messages.h"

class AnalysisGuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir::setCurrent(folder_.path());
        resetGlobalState();
    }
    void TearDown() override
    {
        CLOSEWAIT();
        resetGlobalState();
        QDir::setCurrent(startFolder_);
    }

private:
    QTemporaryDir folder_;
    QString startFolder_ = QDir::currentPath();
};
