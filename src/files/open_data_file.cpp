#include "files/open_data_file.h"

#include "state/global_state.h"
#include "data/dataset_store.h"
#include "files/data_file.h"
#include "files/file_structure_dialog.h"
#include "files/input_load.h"
#include "files/input_scan.h"
#include "files/reader_hooks.h"
#include "messages/messages.h"

int READDATAFILE(const std::string& path)
{
    setStructureHook(askStructureInDialog);
    setWarningHook(SHOWRN);
    GLOBAL_VAR.ERROR_NUMBER = 0;

    FILE_SPEC.DATA_FILE = OPENINFILE(path);
    if (FILE_SPEC.DATA_FILE <= 0) {
        GLOBAL_VAR.ERROR_NUMBER = 1;
        SHOERR(1);
        return 1;
    }
    SHOMSG(5, 0, 0);
    GETFILEINFO();
    const int scanError = GLOBAL_VAR.ERROR_NUMBER;
    if (scanError != 0) {
        CLOSEWAIT();
        SHOERR(scanError, FILE_SPEC.LINE_NO, FILE_SPEC.LINE_POS);
    } else {
        FILE_SPEC.DATA_FILE_NAME = path;
        WIPEMEM();
        if (GLOBAL_VAR.ERROR_NUMBER == 0) GETFILEDATA();
        if (GLOBAL_VAR.ERROR_NUMBER != 0) SHOERR(1);
    }
    const int closed = CLOSEINFILE(FILE_SPEC.DATA_FILE);
    FILE_SPEC.DATA_FILE = 0;
    if (closed != 0) SHOERR(1);
    CLOSEWAIT();
    GLOBAL_VAR.ERROR_NUMBER = scanError;
    return scanError;
}
