#include "batch/batch_start.h"

#include <cstdio>
#include <cstring>

#include "state/global_state.h"
#include "app/startup.h"
#include "data/dataset_store.h"
#include "messages/messages.h"

bool attachDataset(const char* command)
{
    // The graphs size themselves by the screen, as in the desktop program.
    SETPALETTE();
    MEASURESCREEN();
    unsigned char* block = nullptr;
    ALLOCMEM(block);
    if (!block) {
        std::fprintf(stderr, "torvik-batch %s: no memory for the dataset\n", command);
        return false;
    }
    // An unset cell is whatever a fresh block holds; the store compares with it.
    std::memcpy(GLOBAL_VAR.DATA.UNSET_CELL, block, CELL_BYTES);
    installMessageHandlers();
    return true;
}
