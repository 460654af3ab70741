#include "messages/message_catalogue.h"

std::string errorText(int, int, int) { return {}; }
std::string warningText(int) { return {}; }
std::string messageText(int, int) { return {}; }
bool isFatalError(int number) { return number == 1 || number == 11 || number == 23 || number == 209 || number == 210 || number == 215; }
bool catalogueHas(MessageFamily, int) { return false; }
