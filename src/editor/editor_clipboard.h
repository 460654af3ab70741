#pragma once
// The editor's own clipboard: Copy, Cut, Paste and Delete Content (declared
// in editor_commands.h) over the block of a command. The clipboard is the
// scratch file EDITOR_VAR.CLIPBOARD_FILE (opened here on first use when
// start-up has not): one 12-byte record per copied cell, its display text,
// row by row; CLIP_COLS, CLIP_ROWS and CLIP_TYPES say what it holds. Copy and
// Cut also put the block on the desktop's clipboard as tab-separated text.
//
// A clipboard that cannot be used (its type table not obtained, the file not
// written, rewound or read) refuses the command with message 142 and never
// ends the program: the dataset and the undo journal are left as they were,
// and the clipboard is emptied, since what it holds can no longer be trusted.

// A test hook: the next obtaining of the type table, write, rewind or read
// of the clipboard fails. One failure, then the hook disarms itself.
enum class ClipboardFault { None, Types, Write, Rewind, Read };
void injectClipboardFault(ClipboardFault fault);
