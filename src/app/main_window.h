#pragma once
// The main window: the menu bar and toolbar that reach every command, and the
// frame in which the report and graph windows live. Every command is a
// window callback and returns 2 (the main window stays open).

#include "platform/window.h"

// Builds and shows the main window (handle in MAIN_HANDLE, open flag
// MAIN_OPEN): centred on the work area with an 840 x 580 frame, or at (0, 0)
// with a frame as wide as the screen and 102 pixels less high than it on a
// screen less than 700 pixels high, where FONT_SCALE becomes 0.9. Then fills
// "Recent Data...", shows the splash and opens the data editor; the File menu
// and the toolbar are greyed until that is done.
void MAINWIN();

// New data: after the editor's guards (a pending entry, unsaved data; Cancel
// stops with nothing changed), resets the analysis state and empties the
// dataset (every variable numeric with 3 decimals), forgetting the file names.
int MA_NEW();
// Open: after the same guards, asks for a file unless OPEN_NAME names one
// already, then reads it (files/open_data_file.h). A cancelled dialog changes
// nothing. A file that cannot be found is error 5 and changes nothing. After a
// scan error the previous dataset stays. A file read puts its name at the top
// of the recent list and of the "Recent Data..." submenu. OPEN_NAME is blank
// afterwards.
int MA_OPEN();
// A "Recent Data..." item: opens the file the item names, without the dialog.
int MA_OPENCB();

// View: brings the data editor or a report or graph window back to its first
// place after its close box hid it.
int MA_VIEWDATA();
int MA_VIEWFREQ();
int MA_VIEWPROB();
int MA_VIEWSTAT();
int MA_VIEWTHRESH();
int MA_VIEWPLOT();
int MA_VIEWCOMPARE();
int MA_VIEWPARTIAL();
int MA_VIEWSCREEN();
int MA_VIEWACCURACY();
int MA_VIEWCIPLOT();

// The focus monitor: FOCUS_WINDOW becomes the window that has the focus.
int MA_FOCUS();
// Help: the contents page of the help file.
int MA_HELP();

