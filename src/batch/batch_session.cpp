/*
 * Keeps the messages the program shows in a list and answers the file's structure question from
 * choices held in file-level variables. Constructing a session installs both hooks, and destroying
 * it takes them out and clears the choices. Those choices and hooks belong to the whole process,
 * so two sessions must not overlap: the later one would take over the answers, and the first to
 * end would unhook the other. The printing, JSON and query methods only read the list.
 */
#include "batch/batch_session.h"

#include <QJsonObject>

#include <cstdio>
#include <utility>

#include "state/global_state.h"
#include "files/open_data_file.h"
#include "messages/message_catalogue.h"

namespace {

// The structure answer is a plain function: the command line's choice waits here.
std::optional<char> delimiterChosen;
std::optional<int> namesChosen;
bool decimalCommaChosen = false;

void answerStructure(char& delimiter, int& namesInFile)
{
    // An unset choice leaves the caller's value as it came in, so the guess stands. The comma flag
    // can only switch DECIMAL_COMMA on, never off.
    if (delimiterChosen) delimiter = *delimiterChosen;
    if (namesChosen) namesInFile = *namesChosen;
    if (decimalCommaChosen) FILE_SPEC.DECIMAL_COMMA = 1;
}

std::optional<char> delimiterNamed(const std::optional<QString>& name)
{
    // No name and "none" differ: nullopt keeps the guess, while char(0) is a set answer that
    // replaces it. A name outside the list would also come out as char(0).
    if (!name) return std::nullopt;
    if (*name == "comma") return ',';
    if (*name == "blank") return ' ';
    if (*name == "tab") return '\t';
    if (*name == "semicolon") return ';';
    return char(0);  // "none": the file holds one variable
}

}  // namespace

BatchSession::BatchSession(const char* command) : command_(command)
{
    setStructureAnswer(answerStructure);
    setMessageRecorder([this](const ShownMessage& m) {
        shown_.push_back(m);
        // A fatal error ends the process before the command gets back to print it.
        if (m.family == "error" && isFatalError(m.number))
            std::fprintf(stderr, "torvik-batch: error %d: %s\n", m.number, m.text.c_str());
    });
}

BatchSession::BatchSession(const char* command, std::optional<QString> delimiter, std::optional<int> names,
                           bool decimalComma)
    : BatchSession(command)
{
    answerStructureWith(std::move(delimiter), names, decimalComma);
}

void BatchSession::answerStructureWith(std::optional<QString> delimiter, std::optional<int> names, bool decimalComma)
{
    delimiterChosen = delimiterNamed(delimiter);
    namesChosen = names;
    decimalCommaChosen = decimalComma;
}

BatchSession::~BatchSession()
{
    // The recorder holds this object's pointer, so it must go first; a message shown later would
    // otherwise be written into a dead list.
    setMessageRecorder({});
    setStructureAnswer(nullptr);
    delimiterChosen.reset();
    namesChosen.reset();
    decimalCommaChosen = false;
}

std::vector<int> BatchSession::numbers(const std::string& family) const
{
    std::vector<int> found;
    for (const ShownMessage& m : shown_)
        if (m.family == family) found.push_back(m.number);
    return found;
}

// Looks at the whole session: nothing empties shown_, so one error keeps this true to the end of
// the run.
bool BatchSession::errorShown() const { return !numbers("error").empty(); }

void BatchSession::printErrors() const
{
    for (const ShownMessage& m : shown_)
        if (m.family == "error")
            std::fprintf(stderr, "torvik-batch %s: error %d: %s\n", command_, m.number, m.text.c_str());
}

void BatchSession::printWarnings() const
{
    for (const ShownMessage& m : shown_)
        if (m.family == "warning")
            std::fprintf(stderr, "torvik-batch %s: warning %d: %s\n", command_, m.number, m.text.c_str());
}

QJsonArray BatchSession::messagesJson() const
{
    QJsonArray list;
    for (const ShownMessage& m : shown_) {
        QJsonObject o;
        o["family"] = QString::fromStdString(m.family);
        o["number"] = m.number;
        o["text"] = QString::fromStdString(m.text);
        list.append(o);
    }
    return list;
}

QJsonArray BatchSession::messageTexts() const
{
    QJsonArray texts;
    for (const ShownMessage& m : shown_) texts.append(QString::fromStdString(m.text));
    return texts;
}
