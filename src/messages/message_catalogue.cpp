/*
 * Keeps the numbered texts of errors, warnings and messages in constant tables and turns a number
 * into the text to be shown. errorText, warningText and messageText look the number up with find,
 * copy the literal and replace the placeholders they know; an unknown number gives an empty
 * string. The fault text of errors and the figures of warning 8 are read from FILE_SPEC during the
 * call, so they must be set before it. messageTextWith works on what messageText returns, where
 * {count} and {pages} are already filled.
 */
#include "messages/message_catalogue.h"

#include "data/number_format.h"
#include "state/global_state.h"

namespace {

// One row of a table. The tables hold only integers and pointers to string literals, which live as
// long as the program, so a pointer handed out by find stays valid and nobody frees it. Adjacent
// literals in a row are joined into one text, and only the \n in them breaks a line in the dialog.
struct Entry {
    // Unique within its own table only. The same number has unrelated texts in different tables:
    // 101 is a lack of memory as an error, the maximum number of variables as a warning, and a
    // question about saving as a message. A number is therefore meaningful only together with its
    // family.
    int number;
    // Must not be null, because find uses null to say that a number is absent. A placeholder
    // written here is filled only if the function for that table knows its name; otherwise it
    // reaches the user with its braces.
    const char* text;
};

// The texts as the dialogs show them; {row}, {column}, {count} and {pages}
// stand for the inserted integers.
const Entry kErrors[] = {
    {1, "A system error occurred while accessing a file or\n"
        "a memory location. The program cannot recover."},
    {2, "The requested file is empty or consists of only blank characters."},
    {3, "The requested file contains one or more illegal characters.\n"
        "See row {row}, column {column} in your file."},
    {4, "Row {row} contains a different number of variables\n"
        "than the previous row. This can result in the misalignment of\n"
        "column values and incorrect designation of types of variables."},
    {5, "The requested file cannot be found."},
    {6, "One or more rows of your file do not seem to contain enough delimiters,\n"
        "or else the data fields are far too long. See, for example, row {row}"},
    {7, "Row {row} of your file contains one or more data entries with\n"
        "an opening quotation mark but no matching closing quotation mark."},
    {8, "You have indicated that your file contains names of variables\n"
        "in the first non-empty row of your file. Names must begin with\n"
        "a letter. See row {row}, column {column} in your file."},
    {9, "Your file contains more variables (columns)\n"
        "than available memory will handle."},
    {10, "Your file contains more cases (rows)\n"
         "than available memory will handle."},
    {11, "There is not enough available memory to run the program.\n"
         "Try closing any other open applications and then try again."},
    {12, "There are no data to print."},
    {13, "There are no data cases to use."},
    {14, "There are no useable cases for this analysis.\n"
         "Either every case has missing critical values,\n"
         "or case selection criteria exclude every case."},
    {15, "Value of the Select variable must be a legitimate number."},
    {16, "No variable name was selected."},
    {17, "A problem occurred while printing. Printing was aborted."},
    {18, "The data entry at row {row}, column {column} \n"
         "of your file must be preceded by a delimiter."},
    {19, "An unspecified error occurred."},
    {20, "No case exists containing the data value in the upper box."},
    {21, "No case exists containing the data value in the lower box."},
    {22, "No case exists containing either\n"
         "or both of the data values selected."},
    {23, "Your disk has too little free space for Torvik to operate.\n"
         "Torvik will now close."},
    {24, "No case exists containing both of the data values selected."},
    {101, "There is not enough available memory to open the program.\n"
          "Try closing any other open applications and then try again."},
    {102, "Your file contains too many variables (columns)\n"
          "for the editor to handle."},
    {103, "Your file contains too many cases (rows)\n"
          "for the editor to handle."},
    {104, "Variable names cannot be included in a selection."},
    {105, "Variable names of the form Var#####, where each # is a\n"
          "number, are reserved by the editor for use as generic\n"
          "names. Please enter a different name."},
    {106, "The name of a variable must begin with an upper or lower\n"
          "case letter and may not contain embedded spaces."},
    {107, "The variable name you are trying to enter duplicates\n"
          "another name. Duplicate names are not allowed"},
    {108, "A data value may not contain embedded blanks or commas."},
    {109, "Your data entry contains an illegal character."},
    {110, "A quoted data entry may not contain anything beyond the quoted data."},
    {111, "You cannot insert another row when the focus is on variable names."},
    {112, "The maximum number of variables (columns) has been entered."},
    {113, "The maximum number of cases (rows) has been entered."},
    {114, "Deletion of the row of variable names is not allowed."},
    {115, "You cannot Select, Copy, Cut, or Paste in the row of variable names."},
    {116, "This data value is not a number. If the value is correct\n"
          "then please change the Type of the variable to Character\n"
          "before you make the entry."},
    {117, "The variable type for a data item to be pasted doesn't match\n"
          "the Type of the variable into which it is to be pasted. Please\n"
          "review and/or change the variable Type(s) to match the Paste."},
    {118, "A replacement within a numeric variable must be a number."},
    {119, "The Paste operation would extend the number of rows\n"
          "of data beyond the maximum number of rows allowed."},
    {120, "Saving into this file is not possible. (Are you trying\n"
          "to save to something that is specified as Read-Only?)"},
    {121, "The Paste operation would extend the number of columns\n"
          "of data beyond the maximum number of columns allowed."},
    {122, "Nothing is available to paste."},
    {143, "The frequencies of the cases to be analyzed add up to more\n"
          "than Torvik can count (2147483646). Please check the\n"
          "Frequency Variable; no analysis was done."},
    {144, "The file changed while it was being read: it no longer has\n"
          "the rows found in it a moment before. Nothing was read from it;\n"
          "the data in memory are as they were. Please open it again."},
    {145, "The requested file exists but cannot be read:\n"
          "you do not have permission to read it."},
    {146, "The requested name is a folder (or a device),\n"
          "not a file of data that can be read."},
    {147, "The help file, Torvik.chm, cannot be read. It may have been\n"
          "moved, deleted or damaged since Torvik started."},
    {148, "Torvik could not write its history file, Torvik.hst. The folders\n"
          "and the recent data files of this session were not kept."},
    {150, "At least two and at most eight Surrogates must be chosen\n"
          "for a comparison of ROC areas."},
    {151, "A Surrogate cannot be the Gold Standard or the grouping variable,\n"
          "and each Surrogate can be chosen only once."},
    {152, "There are no useable cases for this comparison.\n"
          "Every case has a missing Gold Standard or Surrogate value,\n"
          "or case selection criteria exclude every case."},
    {153, "There are too few positive or negative cases to compare the areas.\n"
          "Each Gold Standard state needs at least two cases."},
    {154, "A comparison of independent groups needs a grouping variable\n"
          "with two to eight groups. Choose it with Analyze by Groups."},
    {155, "A comparison of independent groups takes exactly one Surrogate."},
    {165, "The disk is full: the file could not be saved whole.\n"
          "Whatever stood under that name is as it was.\n"
          "Please make room on the disk, or save to another one."},
    {164, "The Surrogate has only one value in a group that has enough\n"
          "positive and negative cases, so no ROC area can be estimated there;\n"
          "no group of this comparison has an area to compare."},
    {160, "A data value may not contain both a single (') and\n"
          "a double (\") quotation mark."},
    {161, "The name of a variable may not contain a comma."},
    {162, "The value of case {row} of variable {column} holds both quotation\n"
          "marks (' and \"), which a data file cannot hold. Please change it;\n"
          "nothing has been saved."},
    {163, "The name of variable {column} holds a comma, which the names row of\n"
          "a data file cannot hold. Please change it; nothing has been saved."},
    {166, "The range of the partial area must run from a lower value\n"
          "to a higher one, both from 0 to 1."},
    {167, "The seed of the bootstrap must be a whole number\n"
          "from 0 to 4294967295."},
    {168, "A Gold Standard must be chosen for the screening of Surrogates."},
    {169, "There is no numeric variable to screen besides the Gold Standard\n"
          "and the grouping, frequency and selection variables."},
    {170, "The requested file does not hold what its name's ending says:\n"
          "{fault}. Nothing was read from it;\n"
          "the data in memory are as they were."},
    {171, "The requested statistics program's data file cannot be read:\n"
          "{fault}. Nothing was read from it;\n"
          "the data in memory are as they were."},
    {172, "The data cannot be saved as this statistics program's file:\n"
          "{fault}. Nothing has been saved; a file already\n"
          "under that name is as it was."},
    {173, "Torvik writes statistics programs' files only as SPSS (.sav)\n"
          "or Stata (.dta) files. Please choose one of those endings, or\n"
          "another for a text data file. Nothing has been saved."},
    {174, "A plain CSV file cannot take the ending of a statistics\n"
          "program's file (.sav, .dta, .zsav, .por, .sas7bdat, .xpt).\n"
          "Please choose another, such as .csv. Nothing has been exported."},
    {201, "The Gold Standard and the Surrogate cannot be the same variable."},
    {202, "The Surrogate variable must be a numeric variable."},
    {203, "The Gold Standard variable contains fewer than\n"
          "two unique values (excluding missing data)."},
    {204, "There are no data to use. Create or open\n"
          "a data set by using the File menu."},
    {205, "Cost of a false positive and benefit of\n"
          "a true negative cannot both equal zero."},
    {206, "Cost of a false negative and benefit of\n"
          "a true positive cannot both equal zero."},
    {207, "The values for Costs or Benefits cannot be negative."},
    {208, "This probability must be > 0 and < 1.00."},
    {209, "A required file, Torvik.hst, could not be found. It must be\n"
          "in the same folder as the main Torvik program, Torvik.exe."},
    {210, "A required file, Salflibc.dll, could not be found. It must be\n"
          "in the same folder as the main Torvik program, Torvik.exe."},
    {211, "Only plain text files with the .txt extension or pictures with\n"
          "the .bmp, .png, .svg or .pdf extension can be opened for viewing."},
    {213, "The file that you are trying to read contains invalid\n"
          "data. It must contain only plain text characters."},
    {214, "The Gold Standard cannot take on more than two unique values\n"
          "(excluding missing data). See Case number {row} for example."},
    {215, "A required file, Torvik.chm, could not be found. It must be\n"
          "in the same folder as the main Torvik program, Torvik.exe."},
    {216, "Group designation cannot be the same as the Gold Standard or the Surrogate."},
    {217, "Both the Gold Standard and its Surrogate must be designated."},
};

// Only warning 8 has placeholders, and warningText fills them for that number alone. A placeholder
// added to another warning needs its own step there. The rows are not in strict order (205 stands
// before 204), which find allows.
const Entry kWarnings[] = {
    {1, "One or more variable names are longer than allowed\n"
        "and will be truncated."},
    {2, "Duplicate variable names have been replaced with generic\n"
        "variable names such as Var0002 or Var0013."},
    {3, "One or more Character Variable values are longer than allowed\n"
        "and will be truncated."},
    {4, "Nothing has been saved yet."},
    {5, "The number of variables in your file differs between rows.\n"
        "Rows that are too short will be padded with missing data."},
    {6, "One or more opening quotation marks in your file data\n"
        "are not matched with a closing quotation mark."},
    {7, "Your file is not written in UTF-8. It has been read as Windows-1252\n"
        "(Western European) text: check that its letters beyond A to Z\n"
        "look as they should."},
    {8, "Some fields of numeric variables hold the missing values of other\n"
        "programs ({spellings}: {count} fields). They have been read\n"
        "as missing values."},
    {101, "Maximum number of variables has been entered."},
    {102, "Maximum number of cases has been entered."},
    {103, "The item just entered was truncated because it was too long."},
    {202, "The Confidence Interval graph shows only the first 8 groups in\n"
          "your data. However, all other output is shown for EVERY group.\n"
          "See Help/DataOptions for more information."},
    {203, "The Confidence Interval graph and the Multiple ROC graph show\n"
          "only the first 8 groups in your data. However, all other output\n"
          "is shown for EVERY group. See Help/DataOptions for more info."},
    {205, "No ROC area and standard error could be estimated for one or more\n"
          "groups of this comparison (too few positive or negative cases, a\n"
          "Surrogate with one value there, or no binormal fit): their figures are empty."},
    {204, "The estimated area under the ROC is below 0.5 for one or more\n"
          "groups. The positive value of the Gold Standard, or whether high\n"
          "or low values indicate it, may be the wrong way round."},
};

// The placeholders here are of two kinds. {count} and {pages} are integers, filled by messageText.
// {file} and {time}, in messages 143, 145 and 146, are texts that only messageTextWith can fill,
// so those three have to be built with it and shown through SHOMSGTEXT; SHOMSG would show the
// braces.
const Entry kMessages[] = {
    {1, "The requested file already exists.Do you wish to write over it?"},
    {2, "Nothing has been saved yet."},
    {3, "There are no data to save."},
    {4, "{count} data cases contain critical missing values."},
    {5, "In progress. Please Wait ..."},
    {6, "Only the cases conforming to your selection criteria will\n"
        "be used in subsequent analyses until you Cancel the selection\n"
        "or until a different data file is invoked."},
    {101, "Save the altered data set into a file before proceeding?"},
    {103, "Nothing is available to be redone."},
    {104, "The data change for the cell you were working\n"
          "on has not been entered. Do you wish to have\n"
          "it entered before proceeding?"},
    {105, "There are no changes to Undo."},
    {106, "The number of variables has been changed. Do you\n"
          "still wish to continue with the Paste operation?"},
    {107, "When Replace All is used, a numeric variable entry will not be replaced with an\n"
          "alphabetic entry. But a replacement that is legitimate for EITHER a Numeric or\n"
          "Character value (e.g.replace 9 with 7) will occur regardless of type.  Continue?"},
    {109, "Printing will produce {pages} pages.\n"
          "Do you wish to continue?"},
    {110, "Non-numeric character entries will be changed\n"
          "to missing values. Do you wish to continue?"},
    {111, "The search item was not found while searching forward (down)\n"
          "in the current column without wrapping the search."},
    {112, "The search item was not found while searching backward (up)\n"
          "in the current column without wrapping the search."},
    {113, "The search item was not found while searching all\n"
          "data in the current column (wrapped search)."},
    {114, "The search item was not found while searching forward\n"
          "in the current row without wrapping the search."},
    {115, "The search item was not found while searching backward\n"
          "in the current row without wrapping the search."},
    {116, "The search item was not found while searching all\n"
          "data in the current row (wrapped search)."},
    {117, "The search item was not found while searching forward in all\n"
          "data after the starting cell without wrapping the search."},
    {118, "The search item was not found while searching backward in all\n"
          "data before the starting cell without wrapping the search."},
    {119, "The search item was not found while searching all\n"
          "of the data in the editor in a wrapped search."},
    {126, "{count} replacements were made while searching forward (down) in the\n"
          "current column without wrapping the search."},
    {127, "{count} replacements were made while searching backward (up) in the\n"
          "current column without wrapping the search."},
    {128, "{count} replacements were made while searching all data\n"
          "in the current column (wrapped search)."},
    {129, "{count} replacements were made while searching forward in the\n"
          "current row without wrapping the search."},
    {130, "{count} replacements were made while searching backward in the\n"
          "current row without wrapping the search."},
    {131, "{count} replacements were made while searching all\n"
          "data in the current row (wrapped search)."},
    {132, "{count} replacements were made while searching forward in all data after\n"
          "the starting cell without wrapping the search."},
    {133, "{count} replacements were made while searching backward in all data before\n"
          "the starting cell without wrapping the search."},
    {134, "{count} replacements were made while searching all of the\n"
          "data in the editor in a wrapped search."},
    {135, "Saving will alter the data and possibly the formatting\n"
          "in your input file. Do you wish to continue?"},
    {140, "The undo history could not be written (the disk may be full)\n"
          "and has been cleared, so earlier changes cannot be undone.\n"
          "Your data, including the change just made, are intact;\n"
          "save them to keep them."},
    {141, "The undo history could not be read and has been cleared.\n"
          "The last Undo or Redo may be incomplete: some of its changes\n"
          "may have been applied and others not. Please check your data\n"
          "before you save them."},
    {142, "The editor's clipboard could not be used (the disk may be full).\n"
          "Nothing was copied, cut or pasted, and the clipboard is now empty.\n"
          "Your data are as they were."},
    {143, "Torvik was not closed normally. A recovery copy of unsaved data\n"
          "from {file}\n"
          "was written on {time}.\n"
          "Do you wish to open it? No discards it; Cancel keeps it for the next start."},
    {144, "The recovery copy and every change it holds will be deleted.\n"
          "Do you still wish to discard it?"},
    {145, "A recovery copy of unsaved data is damaged and cannot be opened.\n"
          "None of it has been loaded. It has been kept aside as\n"
          "{file}"},
    {146, "A recovery copy of your unsaved data could not be written\n"
          "(the disk may be full or the folder may not be writable):\n"
          "{file}\n"
          "Your data are intact; save them to keep them."},
    {147, "The recovery copy holds more cases or variables than\n"
          "available memory will handle. It has been kept for the next start."},
    {201, "There are {count} ROC graphs to be saved. Torvik will create a new\n"
          "file for each and add a number to the file name you chose so\n"
          "as to uniquely identify the file, e.g. myROC(1).bmp, myROC(2).bmp,..."},
};

// Taking the table by reference to an array lets the compiler deduce N, so a row can be added to a
// table without a count to keep up to date. The result points into the table's own literal, and
// the caller must test it for null before making a string of it.
template <std::size_t N>
const char* find(const Entry (&table)[N], int number)
{
    // A plain scan from the first row, so the rows may stand in any order: among the errors 165
    // and 164 come before 160. A search by halves would miss rows unless the tables were sorted
    // first. If a number were entered twice, the first row would win and the second would never be
    // shown.
    for (const Entry& e : table)
        if (e.number == number) return e.text;
    // Null, not an empty text, marks an absent number; catalogueHas relies on the difference.
    return nullptr;
}

// An inserted integer is written in a field of `width`, as the dialogs did,
// and then stands without its blanks.
std::string inserted(int value, int width) { return trimBoth(formatInteger(value, width)); }

// Changes the text in place, from left to right, and leaves it alone when the placeholder does not
// occur, so callers need not know which texts contain it. The placeholder must not be empty: an
// empty string is found at every position, and the loop would not end.
void replaceAll(std::string& text, const std::string& placeholder, const std::string& value)
{
    // The search goes on behind the value just inserted, so a value that itself contains the
    // placeholder is not expanded again and the loop ends. In "See row {row}" with the value "12",
    // the placeholder is found at 8, its five characters become two, and the next search starts at
    // 10.
    for (std::size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
}

}  // namespace

// The replacements are tried on whichever text was found, and those without a match do nothing.
// Error 3 with row 12 and column 5 ends in "See row 12, column 5 in your file." The defaults of 0
// are inserted like any other value, so error 7 asked for without a row would begin "Row 0 of your
// file"; callers must pass the position for texts that name one.
std::string errorText(int number, int row, int column)
{
    const char* text = find(kErrors, number);
    // This has to come before the copy below, since building a std::string from a null pointer is
    // undefined behaviour.
    if (!text) return {};
    // The replacements work on a copy, so the table keeps its placeholders for the next call.
    std::string s = text;
    // The largest int, 2147483647, has ten digits and so fits the field; the blanks that pad a
    // shorter number are trimmed by inserted.
    replaceAll(s, "{row}", inserted(row, 10));
    replaceAll(s, "{column}", inserted(column, 10));
    // Comes last on purpose of order: the fault is free text, and if it were inserted earlier, a
    // "{row}" or "{column}" inside it would be replaced by a number. Errors 170, 171 and 172 use
    // it, and the value is whatever FILE_SPEC holds at this moment, not something the caller
    // passes.
    replaceAll(s, "{fault}", FILE_SPEC.FOREIGN_FAULT);
    return s;
}

// Takes no values from the caller. Apart from number 8, a warning is returned exactly as it stands
// in the table.
std::string warningText(int number)
{
    const char* text = find(kWarnings, number);
    if (!text) return {};
    std::string s = text;
    // Warning 8 describes the file that was read, so its two values must already be in FILE_SPEC.
    // With "NA" as the spellings and 14 fields, "({spellings}: {count} fields)" becomes "(NA: 14
    // fields)".
    if (number == 8) {
        replaceAll(s, "{spellings}", FILE_SPEC.OTHER_MISSING);
        replaceAll(s, "{count}", inserted(FILE_SPEC.OTHER_MISSING_FIELDS, 10));
    }
    return s;
}

// One integer serves both placeholders, because no message contains {count} and {pages} together.
// Message 109 with the value 3 begins "Printing will produce 3 pages." A message without either
// placeholder ignores the value.
std::string messageText(int number, int value)
{
    const char* text = find(kMessages, number);
    if (!text) return {};
    std::string s = text;
    // Twelve places hold any 32-bit int with its sign, as -2147483648 takes eleven. The string is
    // made once and used for both names.
    const std::string v = inserted(value, 12);
    replaceAll(s, "{count}", v);
    replaceAll(s, "{pages}", v);
    return s;
}

// Starts from messageText with its default value, so {count} and {pages} have already become 0 and
// a field of either name would find nothing to replace. {file} and {time} are unknown to
// messageText and arrive here intact. A number that is not in the table gives an empty text, the
// loop does not run and the result is empty.
std::string messageTextWith(int number, const std::vector<std::pair<std::string, std::string>>& fields)
{
    // One pass over the catalogue's text, so that an inserted text (a file
    // named "{time}.csv") is never taken for a placeholder itself.
    const std::string text = messageText(number);
    // The result grows in a separate string while the text stays unchanged, so `at` is always a
    // position in the catalogue's text and never in an inserted value.
    std::string s;
    // The header has no step because each pass moves `at` itself: by the length of the placeholder
    // after a match, otherwise by one character. Any new branch must move it too, or the loop will
    // not end.
    for (std::size_t at = 0; at < text.size();) {
        // Inside the loop this flag hides the helper function of the same name, which cannot be
        // called here.
        bool inserted = false;
        // The fields are tried in the order given and the first match wins, so if one placeholder
        // were the beginning of another, the longer one would have to come first. An empty
        // placeholder is skipped because it would match everywhere without moving `at`. Near the
        // end of the text compare looks only at the characters that are left, so a longer
        // placeholder simply does not match.
        for (const auto& [placeholder, value] : fields)
            if (!placeholder.empty() && text.compare(at, placeholder.size(), placeholder) == 0) {
                s += value;
                // Skips the placeholder by its own length, not by that of the value: "{time}"
                // moves `at` by six, however long the time is.
                at += placeholder.size();
                inserted = true;
                break;
            }
        // An ordinary character is copied as it is. So is a brace that opens no given placeholder,
        // which means that a forgotten field stays visible in the message rather than
        // disappearing.
        if (!inserted) s += text[at++];
    }
    return s;
}

// The list is kept apart from the table, so a new error that must end the program has to be
// entered in both. It applies to error numbers only: SHOERR asks it after the dialog and then ends
// the process, while warning 1 or message 1 has no such effect. Similar wording does not count
// either: error 11 is fatal, but error 101, also about too little memory, is not.
bool isFatalError(int number)
{
    return number == 1 || number == 11 || number == 23 || number == 209 || number == 210 || number == 215;
}

// Tells an absent number from a present one without building the text or reading FILE_SPEC. The
// answer depends on the family: 143 exists as an error and as a message, but not as a warning.
bool catalogueHas(MessageFamily family, int number)
{
    // Each family is named and there is no default, so a compiler that checks switches over
    // enumerations can point here when a family is added.
    switch (family) {
    case MessageFamily::Error: return find(kErrors, number) != nullptr;
    case MessageFamily::Warning: return find(kWarnings, number) != nullptr;
    case MessageFamily::Message: return find(kMessages, number) != nullptr;
    }
    // Reached only with a value that is none of the enumerators, such as one made by a cast.
    return false;
}
