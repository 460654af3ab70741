// The list of recent data files.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/global_state.h"
#include "files/recent_files.h"

namespace {

// Writes the whole list, not just the names given: slots past the end of names are set to blank,
// so nothing from an earlier case stays behind. Slots count from 1 and the vector from 0, hence
// names[k - 1].
void setList(const std::vector<std::string>& names)
{
    for (int k = 1; k <= 10; ++k) FILE_SPEC.RECENT_FILES[k] = k <= int(names.size()) ? names[k - 1] : "";
}

std::vector<std::string> list()
{
    std::vector<std::string> out;
    for (int k = 1; k <= 10; ++k) out.push_back(FILE_SPEC.RECENT_FILES[k].trimmed());
    return out;
}

std::vector<std::string> padded(std::vector<std::string> names)
{
    // Adds empty strings up to ten, to match the ten slots list() returns: {"b", "a"} becomes
    // those two and eight blanks.
    names.resize(10);
    return names;
}

TEST(UpdateRecent, NamesMoveToTheTopAndTheOthersKeepTheirOrder)
{
    const std::vector<std::string> ten = {"f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10"};
    struct Case {
        const char* what;
        std::vector<std::string> before;
        std::string name;
        std::vector<std::string> after;
    } cases[] = {
        {"a name in the list moves up", {"a", "b", "c"}, "b", {"b", "a", "c"}},
        {"the first entry stays", {"a", "b", "c"}, "a", {"a", "b", "c"}},
        {"a new name enters at the top", {"a", "c"}, "d", {"d", "a", "c"}},
        {"into an empty list", {}, "a", {"a"}},
        {"with ten names the tenth drops out", ten, "new",
         {"new", "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9"}},
        {"the tenth moves up from the bottom", ten, "f10",
         {"f10", "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9"}},
        {"a leading blank is dropped", {"a"}, "  b", {"b", "a"}},
        {"a leading blank does not hide a name in the list", {"a", "b"}, " b", {"b", "a"}},
        {"letter case makes another name", {"Data.csv"}, "data.csv", {"data.csv", "Data.csv"}},
    };
    for (const Case& c : cases) {
        // Comes before setList, so that the case's own names are what UPDATERECENT finds.
        resetGlobalState();
        setList(c.before);
        UPDATERECENT(Text129(c.name));
        // Comparing all ten slots also catches a moved name that is still in its former place.
        EXPECT_EQ(list(), padded(c.after)) << c.what;
    }
}

}  // namespace
