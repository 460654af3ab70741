#include "files/data_save.h"

#include "state/global_state.h"
#include "platform/window.h"
#include "files/data_file.h"
#include "files/data_writer.h"
#include "files/stat_file_writer.h"
#include "messages/messages.h"

namespace {

// Nothing is to be saved: the caller sees a blank SAVE_NAME.
void refuseSave(int error)
{
    GLOBAL_VAR.ERROR_NUMBER = error;
    SHOERR(error);
    FILE_SPEC.SAVE_NAME.blank();
}

}  // namespace

void OPENDATASAVEFILE(int ask)
{
    GLOBAL_VAR.ERROR_NUMBER = 0;
    FileSpec& f = FILE_SPEC;
    if (ask == 1) {
        f.SAVE_NAME.blank();
        const std::string chosen = saveFileDialog("Save As", "All Files", "*.*", f.DATA_FOLDER.trimmed());
        pause(0.5);
        // SAVE_NAME would keep only the start of a longer path, which names another file.
        if (chosen.size() > Text129::size()) {
            refuseSave(120);
            return;
        }
        f.SAVE_NAME = chosen;
    }
    if (f.SAVE_NAME.isBlank()) return;
    const std::string path = f.SAVE_NAME.trimmed();
    // Text under an ending that promises a statistics program's file would
    // be read by nobody, this program included: asked before any overwrite.
    if (checkSaveEnding(path) != 0) {
        refuseSave(ENDING_NOT_WRITTEN);
        return;
    }

    if (saveTargetExists(path)) {
        const int question = f.SAVE_NAME == f.DATA_FILE_NAME ? 135 : 1;
        if (SHOMSG(question, 0, 2) != 1) {
            f.SAVE_NAME.blank();
            SHOWRN(4);
            return;
        }
        // The same file is never open twice: the reader lets go of it first.
        if (f.DATA_FILE > 0) {
            const int closed = CLOSEINFILE(f.DATA_FILE);
            f.DATA_FILE = 0;
            if (closed != 0) {
                refuseSave(120);
                return;
            }
        }
    }
    if (checkSaveTarget(path) != 0) refuseSave(120);
}

void SAVEDATA()
{
    GLOBAL_VAR.ERROR_NUMBER = 0;
    if (FILE_SPEC.SAVE_NAME.isBlank()) {
        GLOBAL_VAR.ERROR_NUMBER = 19;
        return;
    }
    GLOBAL_VAR.ERROR_NUMBER = writeDataFileAs(FILE_SPEC.SAVE_NAME.trimmed());
}
