#include "app/program_exit.h"

#include "state/global_state.h"
#include "app/history_file.h"
#include "platform/window.h"
#include "app/temp_bitmaps.h"
#include "data/dataset_store.h"
#include "editor/editor_window.h"
#include "editor/recovery.h"
#include "messages/messages.h"

int MA_EXIT()
{
    if (EDITOR_VAR.EDITOR_OPEN != 0) {
        setFocus(EDITOR_VAR.EDITOR_HANDLE);
        ED_EXIT();
        if (EDITOR_VAR.EDITOR_OPEN != 0) return 2;
    }
    if (GLOBAL_VAR.WAIT_NOTICE != 0) CLOSEWAIT();
    if (GLOBAL_VAR.SPLASH_OPEN != 0) {
        GLOBAL_VAR.SPLASH_OPEN = 0;
        refresh(GLOBAL_VAR.SPLASH_OPEN);
    }
    endRecovery();
    RELEASEMEM();
    if (DELETETEMPBITMAPS() != 0) SHOERR(1);
    if (WRITEHISTORY(HISTORY_FILE) != 0) SHOERR(1);
    return 0;
}
