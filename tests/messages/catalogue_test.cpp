/*
 * Checks the texts of errors, warnings and messages against a list of the expected wordings
 * written out here, so a wording changed on one side alone fails. For a listed entry, one helper
 * fills the placeholders by its own search and replace, while another asks the catalogue's
 * functions for the text, and the tests compare the two. What the catalogue inserts besides
 * integers comes from the global FILE_SPEC, which has to be filled before the text is asked for.
 * Further tests cover length, numbers without a text, the insertion itself, odd punctuation and
 * the errors that count as fatal.
 */
#include "messages/message_catalogue.h"
#include "state/global_state.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <utility>

namespace {

using F = MessageFamily;

// One expected text, found by family and number together. Besides the placeholders named below,
// error texts can hold {fault}, warning 8 holds {spellings}, and messages 143, 145 and 146 hold
// {file}, the first of them {time} as well.
struct Listed {
    MessageFamily family;
    // Unique within its family and not beyond it: 1 is an error, a warning and a message, each
    // with its own text.
    int number;
    // As the message tables write it: \n for a line break, {row}, {column},
    // {count} and {pages} for the inserted integers.
    const char* written;
};

// Raw literals keep \n as two characters, a backslash and an n, until expectedText turns them into
// a line break, and quotation marks stand unescaped, as in error 160. Errors 166 and 167 have a
// real line break in the literal, which passes through unchanged. A text with a closing
// parenthesis directly before a double quotation mark would end its literal early and need a raw
// string delimiter. The entries need no order, since the tests walk the whole array, but a text
// added to the catalogue with a number up to 300 must be added here too.
const Listed kListed[] = {
    {F::Error, 1, R"(A system error occurred while accessing a file or\na memory location. The program cannot recover.)"},
    {F::Error, 2, R"(The requested file is empty or consists of only blank characters.)"},
    {F::Error, 3, R"(The requested file contains one or more illegal characters.\nSee row {row}, column {column} in your file.)"},
    {F::Error, 4, R"(Row {row} contains a different number of variables\nthan the previous row. This can result in the misalignment of\ncolumn values and incorrect designation of types of variables.)"},
    {F::Error, 5, R"(The requested file cannot be found.)"},
    {F::Error, 6, R"(One or more rows of your file do not seem to contain enough delimiters,\nor else the data fields are far too long. See, for example, row {row})"},
    {F::Error, 7, R"(Row {row} of your file contains one or more data entries with\nan opening quotation mark but no matching closing quotation mark.)"},
    {F::Error, 8, R"(You have indicated that your file contains names of variables\nin the first non-empty row of your file. Names must begin with\na letter. See row {row}, column {column} in your file.)"},
    {F::Error, 9, R"(Your file contains more variables (columns)\nthan available memory will handle.)"},
    {F::Error, 10, R"(Your file contains more cases (rows)\nthan available memory will handle.)"},
    {F::Error, 11, R"(There is not enough available memory to run the program.\nTry closing any other open applications and then try again.)"},
    {F::Error, 12, R"(There are no data to print.)"},
    {F::Error, 13, R"(There are no data cases to use.)"},
    {F::Error, 14, R"(There are no useable cases for this analysis.\nEither every case has missing critical values,\nor case selection criteria exclude every case.)"},
    {F::Error, 15, R"(Value of the Select variable must be a legitimate number.)"},
    {F::Error, 16, R"(No variable name was selected.)"},
    {F::Error, 17, R"(A problem occurred while printing. Printing was aborted.)"},
    {F::Error, 18, R"(The data entry at row {row}, column {column} \nof your file must be preceded by a delimiter.)"},
    {F::Error, 19, R"(An unspecified error occurred.)"},
    {F::Error, 20, R"(No case exists containing the data value in the upper box.)"},
    {F::Error, 21, R"(No case exists containing the data value in the lower box.)"},
    {F::Error, 22, R"(No case exists containing either\nor both of the data values selected.)"},
    {F::Error, 23, R"(Your disk has too little free space for Torvik to operate.\nTorvik will now close.)"},
    {F::Error, 24, R"(No case exists containing both of the data values selected.)"},
    {F::Error, 101, R"(There is not enough available memory to open the program.\nTry closing any other open applications and then try again.)"},
    {F::Error, 102, R"(Your file contains too many variables (columns)\nfor the editor to handle.)"},
    {F::Error, 103, R"(Your file contains too many cases (rows)\nfor the editor to handle.)"},
    {F::Error, 104, R"(Variable names cannot be included in a selection.)"},
    {F::Error, 105, R"(Variable names of the form Var#####, where each # is a\nnumber, are reserved by the editor for use as generic\nnames. Please enter a different name.)"},
    {F::Error, 106, R"(The name of a variable must begin with an upper or lower\ncase letter and may not contain embedded spaces.)"},
    {F::Error, 107, R"(The variable name you are trying to enter duplicates\nanother name. Duplicate names are not allowed)"},
    {F::Error, 108, R"(A data value may not contain embedded blanks or commas.)"},
    {F::Error, 109, R"(Your data entry contains an illegal character.)"},
    {F::Error, 110, R"(A quoted data entry may not contain anything beyond the quoted data.)"},
    {F::Error, 111, R"(You cannot insert another row when the focus is on variable names.)"},
    {F::Error, 112, R"(The maximum number of variables (columns) has been entered.)"},
    {F::Error, 113, R"(The maximum number of cases (rows) has been entered.)"},
    {F::Error, 114, R"(Deletion of the row of variable names is not allowed.)"},
    {F::Error, 115, R"(You cannot Select, Copy, Cut, or Paste in the row of variable names.)"},
    {F::Error, 116, R"(This data value is not a number. If the value is correct\nthen please change the Type of the variable to Character\nbefore you make the entry.)"},
    {F::Error, 117, R"(The variable type for a data item to be pasted doesn't match\nthe Type of the variable into which it is to be pasted. Please\nreview and/or change the variable Type(s) to match the Paste.)"},
    {F::Error, 118, R"(A replacement within a numeric variable must be a number.)"},
    {F::Error, 119, R"(The Paste operation would extend the number of rows\nof data beyond the maximum number of rows allowed.)"},
    {F::Error, 120, R"(Saving into this file is not possible. (Are you trying\nto save to something that is specified as Read-Only?))"},
    {F::Error, 121, R"(The Paste operation would extend the number of columns\nof data beyond the maximum number of columns allowed.)"},
    {F::Error, 122, R"(Nothing is available to paste.)"},
    {F::Error, 143, R"(The frequencies of the cases to be analyzed add up to more\nthan Torvik can count (2147483646). Please check the\nFrequency Variable; no analysis was done.)"},
    {F::Error, 144, R"(The file changed while it was being read: it no longer has\nthe rows found in it a moment before. Nothing was read from it;\nthe data in memory are as they were. Please open it again.)"},
    {F::Error, 145, R"(The requested file exists but cannot be read:\nyou do not have permission to read it.)"},
    {F::Error, 146, R"(The requested name is a folder (or a device),\nnot a file of data that can be read.)"},
    {F::Error, 147, R"(The help file, Torvik.chm, cannot be read. It may have been\nmoved, deleted or damaged since Torvik started.)"},
    {F::Error, 148, R"(Torvik could not write its history file, Torvik.hst. The folders\nand the recent data files of this session were not kept.)"},
    {F::Error, 150, R"(At least two and at most eight Surrogates must be chosen\nfor a comparison of ROC areas.)"},
    {F::Error, 151, R"(A Surrogate cannot be the Gold Standard or the grouping variable,\nand each Surrogate can be chosen only once.)"},
    {F::Error, 152, R"(There are no useable cases for this comparison.\nEvery case has a missing Gold Standard or Surrogate value,\nor case selection criteria exclude every case.)"},
    {F::Error, 153, R"(There are too few positive or negative cases to compare the areas.\nEach Gold Standard state needs at least two cases.)"},
    {F::Error, 154, R"(A comparison of independent groups needs a grouping variable\nwith two to eight groups. Choose it with Analyze by Groups.)"},
    {F::Error, 155, R"(A comparison of independent groups takes exactly one Surrogate.)"},
    {F::Error, 165, R"(The disk is full: the file could not be saved whole.\nWhatever stood under that name is as it was.\nPlease make room on the disk, or save to another one.)"},
    {F::Error, 164, R"(The Surrogate has only one value in a group that has enough\npositive and negative cases, so no ROC area can be estimated there;\nno group of this comparison has an area to compare.)"},
    {F::Error, 160, R"(A data value may not contain both a single (') and\na double (") quotation mark.)"},
    {F::Error, 161, R"(The name of a variable may not contain a comma.)"},
    {F::Error, 162, R"(The value of case {row} of variable {column} holds both quotation\nmarks (' and "), which a data file cannot hold. Please change it;\nnothing has been saved.)"},
    {F::Error, 163, R"(The name of variable {column} holds a comma, which the names row of\na data file cannot hold. Please change it; nothing has been saved.)"},
    {F::Error, 166, R"(The range of the partial area must run from a lower value
to a higher one, both from 0 to 1.)"},
    {F::Error, 167, R"(The seed of the bootstrap must be a whole number
from 0 to 4294967295.)"},
    {F::Error, 168, R"(A Gold Standard must be chosen for the screening of Surrogates.)"},
    {F::Error, 169, R"(There is no numeric variable to screen besides the Gold Standard\nand the grouping, frequency and selection variables.)"},
    {F::Error, 170, R"(The requested file does not hold what its name's ending says:\n{fault}. Nothing was read from it;\nthe data in memory are as they were.)"},
    {F::Error, 171, R"(The requested statistics program's data file cannot be read:\n{fault}. Nothing was read from it;\nthe data in memory are as they were.)"},
    {F::Error, 172, R"(The data cannot be saved as this statistics program's file:\n{fault}. Nothing has been saved; a file already\nunder that name is as it was.)"},
    {F::Error, 173, R"(Torvik writes statistics programs' files only as SPSS (.sav)\nor Stata (.dta) files. Please choose one of those endings, or\nanother for a text data file. Nothing has been saved.)"},
    {F::Error, 174, R"(A plain CSV file cannot take the ending of a statistics\nprogram's file (.sav, .dta, .zsav, .por, .sas7bdat, .xpt).\nPlease choose another, such as .csv. Nothing has been exported.)"},
    {F::Error, 201, R"(The Gold Standard and the Surrogate cannot be the same variable.)"},
    {F::Error, 202, R"(The Surrogate variable must be a numeric variable.)"},
    {F::Error, 203, R"(The Gold Standard variable contains fewer than\ntwo unique values (excluding missing data).)"},
    {F::Error, 204, R"(There are no data to use. Create or open\na data set by using the File menu.)"},
    {F::Error, 205, R"(Cost of a false positive and benefit of\na true negative cannot both equal zero.)"},
    {F::Error, 206, R"(Cost of a false negative and benefit of\na true positive cannot both equal zero.)"},
    {F::Error, 207, R"(The values for Costs or Benefits cannot be negative.)"},
    {F::Error, 208, R"(This probability must be > 0 and < 1.00.)"},
    {F::Error, 209, R"(A required file, Torvik.hst, could not be found. It must be\nin the same folder as the main Torvik program, Torvik.exe.)"},
    {F::Error, 210, R"(A required file, Salflibc.dll, could not be found. It must be\nin the same folder as the main Torvik program, Torvik.exe.)"},
    {F::Error, 211, R"(Only plain text files with the .txt extension or pictures with\nthe .bmp, .png, .svg or .pdf extension can be opened for viewing.)"},
    {F::Error, 213, R"(The file that you are trying to read contains invalid\ndata. It must contain only plain text characters.)"},
    {F::Error, 214, R"(The Gold Standard cannot take on more than two unique values\n(excluding missing data). See Case number {row} for example.)"},
    {F::Error, 215, R"(A required file, Torvik.chm, could not be found. It must be\nin the same folder as the main Torvik program, Torvik.exe.)"},
    {F::Error, 216, R"(Group designation cannot be the same as the Gold Standard or the Surrogate.)"},
    {F::Error, 217, R"(Both the Gold Standard and its Surrogate must be designated.)"},
    {F::Warning, 1, R"(One or more variable names are longer than allowed\nand will be truncated.)"},
    {F::Warning, 2, R"(Duplicate variable names have been replaced with generic\nvariable names such as Var0002 or Var0013.)"},
    {F::Warning, 3, R"(One or more Character Variable values are longer than allowed\nand will be truncated.)"},
    {F::Warning, 4, R"(Nothing has been saved yet.)"},
    {F::Warning, 5, R"(The number of variables in your file differs between rows.\nRows that are too short will be padded with missing data.)"},
    {F::Warning, 6, R"(One or more opening quotation marks in your file data\nare not matched with a closing quotation mark.)"},
    {F::Warning, 7, R"(Your file is not written in UTF-8. It has been read as Windows-1252\n(Western European) text: check that its letters beyond A to Z\nlook as they should.)"},
    {F::Warning, 8, R"(Some fields of numeric variables hold the missing values of other\nprograms ({spellings}: {count} fields). They have been read\nas missing values.)"},
    {F::Warning, 101, R"(Maximum number of variables has been entered.)"},
    {F::Warning, 102, R"(Maximum number of cases has been entered.)"},
    {F::Warning, 103, R"(The item just entered was truncated because it was too long.)"},
    {F::Warning, 202, R"(The Confidence Interval graph shows only the first 8 groups in\nyour data. However, all other output is shown for EVERY group.\nSee Help/DataOptions for more information.)"},
    {F::Warning, 203, R"(The Confidence Interval graph and the Multiple ROC graph show\nonly the first 8 groups in your data. However, all other output\nis shown for EVERY group. See Help/DataOptions for more info.)"},
    {F::Warning, 205, R"(No ROC area and standard error could be estimated for one or more\ngroups of this comparison (too few positive or negative cases, a\nSurrogate with one value there, or no binormal fit): their figures are empty.)"},
    {F::Warning, 204, R"(The estimated area under the ROC is below 0.5 for one or more\ngroups. The positive value of the Gold Standard, or whether high\nor low values indicate it, may be the wrong way round.)"},
    {F::Message, 1, R"(The requested file already exists.Do you wish to write over it?)"},
    {F::Message, 2, R"(Nothing has been saved yet.)"},
    {F::Message, 3, R"(There are no data to save.)"},
    {F::Message, 4, R"({count} data cases contain critical missing values.)"},
    {F::Message, 5, R"(In progress. Please Wait ...)"},
    {F::Message, 6, R"(Only the cases conforming to your selection criteria will\nbe used in subsequent analyses until you Cancel the selection\nor until a different data file is invoked.)"},
    {F::Message, 101, R"(Save the altered data set into a file before proceeding?)"},
    {F::Message, 103, R"(Nothing is available to be redone.)"},
    {F::Message, 104, R"(The data change for the cell you were working\non has not been entered. Do you wish to have\nit entered before proceeding?)"},
    {F::Message, 105, R"(There are no changes to Undo.)"},
    {F::Message, 106, R"(The number of variables has been changed. Do you\nstill wish to continue with the Paste operation?)"},
    {F::Message, 107, R"(When Replace All is used, a numeric variable entry will not be replaced with an\nalphabetic entry. But a replacement that is legitimate for EITHER a Numeric or\nCharacter value (e.g.replace 9 with 7) will occur regardless of type.  Continue?)"},
    {F::Message, 109, R"(Printing will produce {pages} pages.\nDo you wish to continue?)"},
    {F::Message, 110, R"(Non-numeric character entries will be changed\nto missing values. Do you wish to continue?)"},
    {F::Message, 111, R"(The search item was not found while searching forward (down)\nin the current column without wrapping the search.)"},
    {F::Message, 112, R"(The search item was not found while searching backward (up)\nin the current column without wrapping the search.)"},
    {F::Message, 113, R"(The search item was not found while searching all\ndata in the current column (wrapped search).)"},
    {F::Message, 114, R"(The search item was not found while searching forward\nin the current row without wrapping the search.)"},
    {F::Message, 115, R"(The search item was not found while searching backward\nin the current row without wrapping the search.)"},
    {F::Message, 116, R"(The search item was not found while searching all\ndata in the current row (wrapped search).)"},
    {F::Message, 117, R"(The search item was not found while searching forward in all\ndata after the starting cell without wrapping the search.)"},
    {F::Message, 118, R"(The search item was not found while searching backward in all\ndata before the starting cell without wrapping the search.)"},
    {F::Message, 119, R"(The search item was not found while searching all\nof the data in the editor in a wrapped search.)"},
    {F::Message, 126, R"({count} replacements were made while searching forward (down) in the\ncurrent column without wrapping the search.)"},
    {F::Message, 127, R"({count} replacements were made while searching backward (up) in the\ncurrent column without wrapping the search.)"},
    {F::Message, 128, R"({count} replacements were made while searching all data\nin the current column (wrapped search).)"},
    {F::Message, 129, R"({count} replacements were made while searching forward in the\ncurrent row without wrapping the search.)"},
    {F::Message, 130, R"({count} replacements were made while searching backward in the\ncurrent row without wrapping the search.)"},
    {F::Message, 131, R"({count} replacements were made while searching all\ndata in the current row (wrapped search).)"},
    {F::Message, 132, R"({count} replacements were made while searching forward in all data after\nthe starting cell without wrapping the search.)"},
    {F::Message, 133, R"({count} replacements were made while searching backward in all data before\nthe starting cell without wrapping the search.)"},
    {F::Message, 134, R"({count} replacements were made while searching all of the\ndata in the editor in a wrapped search.)"},
    {F::Message, 135, R"(Saving will alter the data and possibly the formatting\nin your input file. Do you wish to continue?)"},
    {F::Message, 140, R"(The undo history could not be written (the disk may be full)\nand has been cleared, so earlier changes cannot be undone.\nYour data, including the change just made, are intact;\nsave them to keep them.)"},
    {F::Message, 141, R"(The undo history could not be read and has been cleared.\nThe last Undo or Redo may be incomplete: some of its changes\nmay have been applied and others not. Please check your data\nbefore you save them.)"},
    {F::Message, 142, R"(The editor's clipboard could not be used (the disk may be full).\nNothing was copied, cut or pasted, and the clipboard is now empty.\nYour data are as they were.)"},
    {F::Message, 143, R"(Torvik was not closed normally. A recovery copy of unsaved data\nfrom {file}\nwas written on {time}.\nDo you wish to open it? No discards it; Cancel keeps it for the next start.)"},
    {F::Message, 144, R"(The recovery copy and every change it holds will be deleted.\nDo you still wish to discard it?)"},
    {F::Message, 145, R"(A recovery copy of unsaved data is damaged and cannot be opened.\nNone of it has been loaded. It has been kept aside as\n{file})"},
    {F::Message, 146, R"(A recovery copy of your unsaved data could not be written\n(the disk may be full or the folder may not be writable):\n{file}\nYour data are intact; save them to keep them.)"},
    {F::Message, 147, R"(The recovery copy holds more cases or variables than\navailable memory will handle. It has been kept for the next start.)"},
    {F::Message, 201, R"(There are {count} ROC graphs to be saved. Torvik will create a new\nfile for each and add a number to the file name you chose so\nas to uniquely identify the file, e.g. myROC(1).bmp, myROC(2).bmp,...)"},
};

// Works on its own copy of s, so the caller's string stays as it was. A text without the
// placeholder comes back unchanged, which lets expectedText try each placeholder on each entry of
// a family. The searched text must not be empty: an empty one is found at every position and the
// loop would not end.
std::string replaced(std::string s, const std::string& what, const std::string& with)
{
    // The search goes on behind the inserted text, so an insertion that itself contains the
    // searched text is not replaced again and cannot keep the loop going. In "{row} {row}" with 12
    // for {row}, the first hit is at 0, the next search starts at 2 and finds the second one at 3.
    for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
        s.replace(at, what.size(), with);
    return s;
}

// The text a dialog shows for the listed entry with these integers.
std::string expectedText(const Listed& e, int first, int second)
{
    // The C++ literal "\\n" is the backslash and the n that the raw strings hold. Error 9 thus
    // becomes two lines, "...(columns)" and "than available...", and one character shorter than it
    // is written.
    std::string s = replaced(e.written, "\\n", "\n");
    if (e.family == F::Error) {
        // The same words that shownText stores in FILE_SPEC.FOREIGN_FAULT; the two literals must
        // be changed together, or errors 170 to 172 fail.
        s = replaced(s, "{fault}", "cut.sav: Unable to read from file");
        s = replaced(s, "{row}", std::to_string(first));
        // The second integer belongs to {column} even where {row} is absent: error 163 with 12 and
        // 4 reads "The name of variable 4", and the 12 goes unused.
        return replaced(s, "{column}", std::to_string(second));
    }
    // Again the counterpart of a literal in shownText, there stored in FILE_SPEC.OTHER_MISSING.
    s = replaced(s, "{spellings}", "NA, #N/A");
    s = replaced(s, "{count}", std::to_string(first));
    // {count} and {pages} both take the first integer, and the second plays no part outside the
    // errors. {file} and {time} are left standing, so for messages 143, 145 and 146 the comparison
    // demands that messageText leaves them in the text as well; messageTextWith is what fills
    // them.
    return replaced(s, "{pages}", std::to_string(first));
}

// Gets the text by the function of the entry's family, and never reads the expected wording. The
// values put into FILE_SPEC stay there after the call, so a test that needs other ones has to set
// them itself.
std::string shownText(const Listed& e, int first, int second)
{
    switch (e.family) {
    case F::Error:
        // Errors 170 to 172 name the file or variable and ReadStat's reason.
        FILE_SPEC.FOREIGN_FAULT = "cut.sav: Unable to read from file";
        // The fault has to be in FILE_SPEC by now, because the call passes nothing but numbers. It
        // is set for every error, though most of the texts have no place for it.
        return errorText(e.number, first, second);
    case F::Warning:
        // Warning 8 names what the last load found.
        FILE_SPEC.OTHER_MISSING = "NA, #N/A";
        // Warning 8 takes its count from this field and not from an argument, so the first integer
        // has to travel through the global state to show up where expectedText puts it.
        FILE_SPEC.OTHER_MISSING_FIELDS = first;
        return warningText(e.number);
    case F::Message: return messageText(e.number, first);
    }
    // Reached for a family value outside the three cases, since each case returns; without it such
    // a call would run off the end of a function that must return a string.
    return {};
}

// One direction of the comparison: whatever is listed must be in the catalogue with exactly this
// wording. The other direction, that the catalogue has nothing beyond the list, is tested further
// down.
TEST(Catalogue, EveryListedTextIsShownExactly)
{
    for (const Listed& e : kListed) {
        // Names the entry in a failure's output as family and number, the family as its integer
        // value, since many entries pass through the same three checks.
        SCOPED_TRACE(std::to_string(static_cast<int>(e.family)) + "/" + std::to_string(e.number));
        EXPECT_TRUE(catalogueHas(e.family, e.number));
        // Two different integers, so that a row and a column exchanged would show: error 3 must
        // say "row 12, column 4" and not "row 4, column 12".
        EXPECT_EQ(shownText(e, 12, 4), expectedText(e, 12, 4));
        // Zero is a number to be printed like any other, not a sign that nothing was passed:
        // message 4 must begin "0 data cases".
        EXPECT_EQ(shownText(e, 0, 0), expectedText(e, 0, 0));
    }
}

// Measures the texts as shown, after the insertions, because a placeholder and what replaces it
// differ in length. In message 4 the 7 characters of {count} give way to 11 here.
TEST(Catalogue, TextsStayWithinTheirDialogFields)
{
    for (const Listed& e : kListed) {
        // INT_MIN + 1 is -2147483647 where int has 32 bits: 11 characters with its sign, as wide
        // as an int can print, so a text that fits with it fits with any integer. Unlike INT_MIN,
        // it can also be negated without overflow.
        const std::string s = shownText(e, INT_MIN + 1, INT_MIN + 1);
        // The size counts bytes, line breaks and the inserted fault included. Errors have the
        // tighter limit, 200 against 250, so a longer wording for an error needs a look here
        // first. {file} and {time} count as they are written, not as the path or time that later
        // replaces them.
        EXPECT_LE(s.size(), e.family == F::Error ? 200u : 250u) << e.number;
        // A blank at the very end is refused; one before a line break inside the text, as in error
        // 18, is not.
        EXPECT_NE(s.back(), ' ') << e.number;
    }
}

// The other direction of the comparison: a number that is not listed must be unknown to the
// catalogue, so an entry added there and forgotten here fails.
TEST(Catalogue, NumbersOutsideTheTablesHaveNoText)
{
    // The family is part of the key because the families share numbers. Warning 7 is listed but
    // message 7 is not, and a set of bare numbers would wrongly skip the latter.
    std::set<std::pair<int, int>> listed;
    for (const Listed& e : kListed) listed.insert({static_cast<int>(e.family), e.number});
    for (F family : {F::Error, F::Warning, F::Message}) {
        // The range starts below zero and runs past 217, the highest number listed, so it takes in
        // negative numbers, zero, gaps such as error 149 or message 102, and numbers beyond each
        // table's end. A text numbered above 300 would need a higher bound.
        for (int n = -2; n <= 300; ++n) {
            if (listed.count({static_cast<int>(family), n})) continue;
            EXPECT_FALSE(catalogueHas(family, n)) << n;
            // Carries the family and number into shownText, which does not look at the wording;
            // the empty string is just a filler.
            const Listed none{family, n, ""};
            // Asking for the text of an unknown number is allowed and gives an empty string, even
            // with integers to insert and with FILE_SPEC filled.
            EXPECT_EQ(shownText(none, 1, 2), "") << n;
        }
    }
}

TEST(Catalogue, InsertedTextsReplaceEveryPlaceholderOfTheirName)
{
    // The inserted path itself contains "{time}", and it must come out as it went in. Replacing
    // {file} and then {time} over the whole text would turn it into "/data/a 2027-01-02 at
    // 10:00:00.csv", so an implementation has to leave inserted text out of the later searches.
    EXPECT_EQ(messageTextWith(143, {{"{file}", "/data/a {time}.csv"}, {"{time}", "2027-01-02 at 10:00:00"}}),
              "Torvik was not closed normally. A recovery copy of unsaved data\nfrom /data/a {time}.csv\n"
              "was written on 2027-01-02 at 10:00:00.\n"
              "Do you wish to open it? No discards it; Cancel keeps it for the next start.");
    // A number without a text gives an empty string here too, whatever insertions are handed over.
    EXPECT_EQ(messageTextWith(999, {{"{file}", "x"}}), "");
}

// Spells out some results in full, independently of replaced and expectedText, so a mistake in
// those helpers cannot hide one in the insertion.
TEST(Catalogue, InsertedIntegersCarryNoBlanks)
{
    EXPECT_EQ(errorText(3, 12, 4),
              "The requested file contains one or more illegal characters.\nSee row 12, column 4 in your file.");
    // The blank after 130 belongs to the wording, which has one before its line break; the
    // insertion must neither add one nor take it away.
    EXPECT_EQ(errorText(18, 7, 130),
              "The data entry at row 7, column 130 \nof your file must be preceded by a delimiter.");
    // Error 214 has a place for the row alone, so the 99 must not appear anywhere.
    EXPECT_EQ(errorText(214, 17, 99),
              "The Gold Standard cannot take on more than two unique values\n"
              "(excluding missing data). See Case number 17 for example.");
    // The text of error 6 ends in its row number. With 0 its last character is the "0"; cutting
    // that off and adding "-5" gives the text expected for -5, the sign directly before the digit.
    EXPECT_EQ(errorText(6, -5), errorText(6, 0).substr(0, errorText(6, 0).size() - 1) + "-5");
    // Seven digits come out in a row, without a separator between the thousands.
    EXPECT_EQ(messageText(4, 1234567), "1234567 data cases contain critical missing values.");
    EXPECT_EQ(messageText(109, 3), "Printing will produce 3 pages.\nDo you wish to continue?");
    // A text without placeholders ignores the integers passed with it.
    EXPECT_EQ(errorText(2, 12, 4), "The requested file is empty or consists of only blank characters.");
}

// Pins oddities of the wording that a well-meant tidying would remove: errors 6 and 107 end
// without a full stop, message 1 has no blank after "exists.", and message 107 has two before
// "Continue?". Such a change has to be made in the catalogue, in the list above and here.
TEST(Catalogue, TheTextsKeepTheirOwnPunctuation)
{
    EXPECT_EQ(errorText(6, 9).substr(errorText(6, 9).size() - 5), "row 9");
    EXPECT_EQ(errorText(107).back(), 'd');
    EXPECT_NE(messageText(1).find("exists.Do"), std::string::npos);
    EXPECT_NE(messageText(107).find("type.  Continue?"), std::string::npos);
}

// Collects every number in the range that is reported as fatal and compares the whole set, so one
// too many fails as surely as one missing. The range also takes in -1, 0 and numbers without an
// error text, none of which may count as fatal.
TEST(Catalogue, SixErrorsAreFatal)
{
    std::set<int> fatal;
    for (int n = -1; n <= 300; ++n)
        if (isFatalError(n)) fatal.insert(n);
    EXPECT_EQ(fatal, (std::set<int>{1, 11, 23, 209, 210, 215}));
}

}  // namespace
