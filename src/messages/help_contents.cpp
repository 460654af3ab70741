/*
 * Opens the help file at its contents page; a failure becomes an error dialog.
 */
#include "messages/help_contents.h"

#include "state/global_state.h"
#include "platform/window.h"
#include "messages/messages.h"

namespace {
constexpr int HELP_UNREADABLE = 147;
}  // namespace

int showHelpContents()
{
    if (!openHelp(FILE_SPEC.HELP_PATH, "Help_Contents")) SHOERR(HELP_UNREADABLE);
    return KEEP_WINDOW_OPEN;
}
