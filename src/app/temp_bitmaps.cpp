/*
 * Names and deletes the graph bitmaps in the current folder.
 */
#include "app/temp_bitmaps.h"

#include <filesystem>
#include <system_error>

namespace {
// 0 when the file is gone (or never was), 1 when it exists and stays.
int removeIfPresent(const std::string& name)
{
    std::error_code ec;
    // symlink_status looks at the link itself, so a link whose target is gone still counts as
    // present and is removed.
    if (!std::filesystem::exists(std::filesystem::symlink_status(name, ec))) return 0;
    return std::filesystem::remove(name, ec) && !ec ? 0 : 1;
}
}  // namespace

std::string groupBitmapName(int n) { return "tmpROCgrp" + std::to_string(n) + ".bmp"; }

int DELETETEMPBITMAPS()
{
    for (int n = 1; n <= 999; ++n) {
        std::error_code ec;
        const std::string name = groupBitmapName(n);
        // Numbers are taken to be consecutive: with files 1, 2 and 4, the loop ends at 3 and file
        // 4 stays.
        if (!std::filesystem::exists(std::filesystem::symlink_status(name, ec))) break;
        if (removeIfPresent(name) != 0) return 1;
    }
    for (const char* name : {"tmpROCall.bmp", "tmpCIplot.bmp"})
        if (removeIfPresent(name) != 0) return 1;
    return 0;
}
