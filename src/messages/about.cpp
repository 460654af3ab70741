/*
 * Builds the About box and runs it modally; its website button calls WEBSITE, which opens the page
 * and returns KEEP_WINDOW_OPEN so that the box stays up.
 */
#include "messages/about.h"

#include "state/global_state.h"
#include "platform/window.h"

int ABOUTTORVIK()
{
    Window w("About Torvik");
    w.noMaximise().background(Colour::LightGrey).textColour(Colour::Black).font("Arial", GLOBAL_VAR.FONT_SCALE);
    w.centred("Torvik, Version 1.1");
    w.newline(2);
    w.button("Visit Torvik Website", WEBSITE, Colour::Green);
    w.button("Close", {}, Colour::Red, Default);
    w.centredRow();
    w.showModal();
    return KEEP_WINDOW_OPEN;
}

int WEBSITE()
{
    openWebPage(TORVIK_WEBSITE);
    return KEEP_WINDOW_OPEN;
}
