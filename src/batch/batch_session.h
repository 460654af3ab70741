#pragma once
// What stands in for the person at the desktop while a batch command runs:
// the messages the program shows are kept (and printed, for the errors)
// instead of opening dialogs, and the file's structure question is answered
// from the command line. No window is shown and nothing is played.

#include <QJsonArray>
#include <QString>

#include <optional>
#include <string>
#include <vector>

#include "messages/messages.h"

class BatchSession {
public:
    // `delimiter` is the --delimiter name ("comma", "blank", "tab",
    // "semicolon", "none"), `names` 1 for --names, 0 for --no-names; unset
    // ones keep the guess. `decimalComma` (--decimal-comma) ticks the decimal
    // comma; false keeps the guess.
    explicit BatchSession(const char* command);
    BatchSession(const char* command, std::optional<QString> delimiter, std::optional<int> names,
                 bool decimalComma = false);
    ~BatchSession();
    BatchSession(const BatchSession&) = delete;
    BatchSession& operator=(const BatchSession&) = delete;

    // The structure question's answer from now on, as the constructor takes it.
    void answerStructureWith(std::optional<QString> delimiter, std::optional<int> names, bool decimalComma = false);

    const std::vector<ShownMessage>& shown() const { return shown_; }
    // The numbers of one family's messages ("error", "warning", "message"), in order.
    std::vector<int> numbers(const std::string& family) const;
    bool errorShown() const;
    // Each error shown, on standard error under the command's name.
    void printErrors() const;
    // Each warning shown, the same way.
    void printWarnings() const;
    // The messages as the JSON lists them: {family, number, text}, and their texts alone.
    QJsonArray messagesJson() const;
    QJsonArray messageTexts() const;

private:
    const char* command_;
    std::vector<ShownMessage> shown_;
};
