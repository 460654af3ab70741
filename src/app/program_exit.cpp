#include "app/program_exit.h"

#include "state/global_state.h"
#include "app/history_file.h"
#include "app/program_files.h"
#include "platform/window.h"
#include "app/temp_bitmaps.h"
#include "data/dataset_store.h"
#include "editor/editor_window.h"
#include "editor/recovery.h"
#include "messages/messages.h"

namespace {
constexpr int HISTORY_NOT_WRITTEN = 148;
}  // namespace

int MA_EXIT()
{
    if (EDITOR_VAR.EDITOR_OPEN != 0) {
        setFocus(EDITOR_VAR.EDITOR_HANDLE);
        ED_EXIT();
        if (EDITOR_VAR.EDITOR_OPEN != 0) return KEEP_WINDOW_OPEN;
    }
    if (GLOBAL_VAR.WAIT_NOTICE != 0) CLOSEWAIT();
    if (GLOBAL_VAR.SPLASH_OPEN != 0) {
        GLOBAL_VAR.SPLASH_OPEN = 0;
        refresh(GLOBAL_VAR.SPLASH_OPEN);
    }
    endRecovery();
    RELEASEMEM();
    if (DELETETEMPBITMAPS() != 0) SHOERR(1);
    REMOVESESSIONFOLDER();
    // Settings that cannot be kept (a read-only installation, a full disk)
    // are no reason to end abnormally: the user's data were settled above.
    if (WRITEHISTORY(FILE_SPEC.HISTORY_PATH) != 0) SHOERR(HISTORY_NOT_WRITTEN);
    return 0;
}
