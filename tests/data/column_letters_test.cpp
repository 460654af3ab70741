// The column headings of the data editor.

#include <gtest/gtest.h>

#include <string>

#include "data/column_letters.h"
#include "state/global_state.h"

namespace {

// Spreadsheet column name by bijective base 26, computed from the number
// itself rather than by the blocks the program uses.
std::string columnName(int v)
{
    std::string s;
    for (; v > 0; v = (v - 1) / 26) s.insert(s.begin(), char('A' + (v - 1) % 26));
    return s;
}

TEST(ColumnLetters, NamedColumnsAreCentredInTwelveCharacters)
{
    resetGlobalState();
    SETCOLUMNLETTERS();
    // The extra blank of an odd difference goes to the left.
    EXPECT_EQ(GLOBAL_CON.COLUMN_LETTERS[1].str(), "      A     ");
    EXPECT_EQ(GLOBAL_CON.COLUMN_LETTERS[26].str(), "      Z     ");
    EXPECT_EQ(GLOBAL_CON.COLUMN_LETTERS[27].str(), "     AA     ");
    EXPECT_EQ(GLOBAL_CON.COLUMN_LETTERS[702].str(), "     ZZ     ");
    EXPECT_EQ(GLOBAL_CON.COLUMN_LETTERS[703].str(), "     AAA    ");
    EXPECT_EQ(GLOBAL_CON.COLUMN_LETTERS[1000].str(), "     ALL    ");
}

TEST(ColumnLetters, EveryColumnIsItsBijectiveBaseTwentySixName)
{
    resetGlobalState();
    SETCOLUMNLETTERS();
    for (int v = 1; v <= 1000; ++v) {
        const std::string name = columnName(v);
        const std::size_t right = (12 - name.size()) / 2;
        const std::string expected = std::string(12 - name.size() - right, ' ') + name + std::string(right, ' ');
        ASSERT_EQ(GLOBAL_CON.COLUMN_LETTERS[v].str(), expected) << "column " << v;
    }
}

}  // namespace
