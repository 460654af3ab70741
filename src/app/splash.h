#pragma once

// The splash window: blue, always on top, without caption, bound to
// SPLASH_OPEN; it closes by itself after 4 seconds (SPLASHCB).
void TORVIKSPLASH();
// The splash's timer callback: returns 0, which closes the splash.
int SPLASHCB();
