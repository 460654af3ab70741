// The temporary graph bitmaps deleted at exit.

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <string>

#include "app/temp_bitmaps.h"

namespace {
namespace fs = std::filesystem;

// Checks which bitmap files DELETETEMPBITMAPS removes from the current folder, in what order, and
// what it returns. It works on relative names, so a test runs inside a folder of its own, made and
// entered in SetUp and left and removed in TearDown.
class TempBitmaps : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous = fs::current_path();
        // The process number keeps test processes running side by side out of each other's folder.
        dir = fs::temp_directory_path() / ("torvik-bitmaps-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        fs::current_path(dir);
    }
    void TearDown() override
    {
        // Leaves the folder before removing it, so that the process never stands in a deleted one.
        fs::current_path(previous);
        fs::remove_all(dir);
    }
    static void touch(const std::string& name) { std::ofstream(name) << "BM"; }

    fs::path previous, dir;
};

TEST_F(TempBitmaps, GroupFilesAreDeletedUpToTheFirstGapThenTheTwoOthers)
{
    for (const char* name : {"tmpROCgrp1.bmp", "tmpROCgrp2.bmp", "tmpROCgrp4.bmp", "tmpROCall.bmp",
                             "tmpCIplot.bmp", "tmpROCgrp10.bmp", "other.bmp"})
        touch(name);
    EXPECT_EQ(DELETETEMPBITMAPS(), 0);
    EXPECT_FALSE(fs::exists("tmpROCgrp1.bmp"));
    EXPECT_FALSE(fs::exists("tmpROCgrp2.bmp"));
    EXPECT_TRUE(fs::exists("tmpROCgrp4.bmp"));   // the search stopped at 3
    EXPECT_TRUE(fs::exists("tmpROCgrp10.bmp"));
    EXPECT_FALSE(fs::exists("tmpROCall.bmp"));
    EXPECT_FALSE(fs::exists("tmpCIplot.bmp"));
    EXPECT_TRUE(fs::exists("other.bmp"));
}

// Missing files count as success, and a missing first group file does not keep tmpCIplot.bmp from
// being deleted.
TEST_F(TempBitmaps, NothingToDeleteIsNoFailure)
{
    EXPECT_EQ(DELETETEMPBITMAPS(), 0);
    touch("tmpCIplot.bmp");
    EXPECT_EQ(DELETETEMPBITMAPS(), 0);
    EXPECT_FALSE(fs::exists("tmpCIplot.bmp"));
}

TEST_F(TempBitmaps, AFileThatCannotBeDeletedIsAFailure)
{
    touch("tmpROCgrp1.bmp");
    // A folder of that name, not empty, cannot be removed like a file.
    fs::create_directory("tmpROCgrp2.bmp");
    touch("tmpROCgrp2.bmp/inside");
    touch("tmpROCall.bmp");
    // Group 1 is already gone when group 2 fails, so a failure leaves the job half done.
    EXPECT_EQ(DELETETEMPBITMAPS(), 1);
    EXPECT_FALSE(fs::exists("tmpROCgrp1.bmp"));
    EXPECT_TRUE(fs::exists("tmpROCgrp2.bmp"));
    EXPECT_TRUE(fs::exists("tmpROCall.bmp"));  // nothing after the failure is touched
}

TEST(GroupBitmapName, NumberWithoutBlanks)
{
    EXPECT_EQ(groupBitmapName(1), "tmpROCgrp1.bmp");
    EXPECT_EQ(groupBitmapName(37), "tmpROCgrp37.bmp");
}

}  // namespace
