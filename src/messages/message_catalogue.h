#pragma once
// The texts of every error, warning and message, with their inserted values.
// No windows here: the dialogs are in messages/messages.h.

#include <string>
#include <utility>
#include <vector>

enum class MessageFamily { Error, Warning, Message };

// Error `number` with {row} and {column} inserted (decimal, no blanks).
// A number not in the table gives an empty text.
std::string errorText(int number, int row = 0, int column = 0);
// Warning `number`; empty when not in the table.
std::string warningText(int number);
// Message `number` with {count} / {pages} replaced by value; empty when not in the table.
std::string messageText(int number, int value = 0);
// Message `number` with each placeholder ("{file}", "{time}") replaced by its text.
std::string messageTextWith(int number, const std::vector<std::pair<std::string, std::string>>& fields);
// Errors after which the program stops: 1, 11, 23, 209, 210, 215.
bool isFatalError(int number);
// Whether the table of the family holds the number.
bool catalogueHas(MessageFamily family, int number);
