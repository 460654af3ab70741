/*
 * Keeps a single handler for the whole program; installing another replaces it.
 */
#include "state/error_hook.h"

namespace {
ErrorHandler g_handler = nullptr;
}

void setErrorHandler(ErrorHandler handler) { g_handler = handler; }

void showError(int number, int row, int column)
{
    if (g_handler) g_handler(number, row, column);
}
