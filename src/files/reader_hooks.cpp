/*
 * Holds two function pointers shared by the whole program and passes the reader's calls on to
 * them; while one is null, its call does nothing.
 */
#include "files/reader_hooks.h"

namespace {
StructureHook g_structure = nullptr;
WarningHook g_warning = nullptr;
}  // namespace

void setStructureHook(StructureHook hook) { g_structure = hook; }
void setWarningHook(WarningHook hook) { g_warning = hook; }

void askFileStructure(char& delimiter, int& namesInFile)
{
    if (g_structure) g_structure(delimiter, namesInFile);
}

void showReaderWarning(int number)
{
    if (g_warning && number > 0) g_warning(number);
}
