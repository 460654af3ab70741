#pragma once
// The data editor's undo journal: every editing command records what it
// changes, so that Undo can take operations back one at a time and Redo can
// apply them again. The journal is the scratch file EDITOR_VAR.JOURNAL_FILE
// that start-up opens (opened here on first use when there is none); the
// counters and enablings are in EDITOR_VAR.
//
// One operation, in this calling order:
//   SAVEPRIORPARMS();
//   for each cell or name changed: SAVEPRIORS(c, v); <the change>; SAVECHANGE(c, v);
//   SAVECURRPARMS();
// The editor's commands do not write these calls themselves: they hold a
// JournalOperation (below), which writes them in that order.
// Case 0 means the name of variable v, case DECIMALS_CASE its decimal places
// (the commands that move whole columns record them, so that Undo gives every
// column its own back). An operation may record no changes.
//
// Failures never end the program and never take back an edit. When the
// journal cannot be written (the disk full, any write error) the undo history
// is given up: the journal is emptied, OP_COUNT and REDO_COUNT are 0, Undo and
// Redo greyed, and the operation being recorded keeps its effect in the
// dataset; the rest of that operation's calls record nothing, its
// SAVECURRPARMS shows message 140, and the next operation is journalled
// afresh. A journal that cannot be read during Undo or Redo is given up the
// same way, with message 141: the replay may have been partly done.

#include <cstdint>
#include <utility>

constexpr int DECIMALS_CASE = -1;

// Begins operation OP_COUNT + 1: CHANGE_COUNT = 0, REDO_COUNT = 0 (what was
// undone can no longer be redone, and the file is cut after this point), and
// a header record with the editor's parameters before the operation.
// On failure the history is given up (see above).
void SAVEPRIORPARMS();
// Captures the value of cell (c, v), the name of v when c is 0, or its
// VAR_DECIMALS when c is DECIMALS_CASE (held in PRIOR_NUMBER), before a
// change: PRIOR_TYPE = VAR_TYPE of v, PRIOR_NUMBER and PRIOR_TEXT as the
// change record holds them. The cell is read straight from CELL_STORE (within
// the block's capacity, not only the data in use), so an unset cell is
// captured as it is. Writes nothing.
void SAVEPRIORS(int c, int v);
// Records the change of (c, v) since its SAVEPRIORS: CHANGE_COUNT + 1 and a
// change record with the prior and the new value and types.
// On failure the history is given up; while it is, nothing is recorded.
void SAVECHANGE(int c, int v);
// Ends the operation: CHANGE_COUNT = -1, a trailer record with the editor's
// parameters after it, everything handed to the file, UNDO_ENABLED = 1 and
// REDO_ENABLED = 0, both refreshed. On failure (or when the history was given
// up during this operation) Undo and Redo stay greyed and message 140 says so.
void SAVECURRPARMS();

// Takes back operation OP_COUNT: every change record's prior side is written
// straight into its cell or name, last change first, then the header's
// parameters are restored; OP_COUNT - 1, REDO_COUNT + 1, Redo enabled, Undo
// greyed when OP_COUNT reaches 0, DATA_CHANGED = 1. Shows the progress notice
// meanwhile. With nothing to undo: message 105 and nothing changes.
// On a read failure (or a journal that does not hold what the counters say)
// the history is given up with message 141; the changes replayed so far stay
// and the parameters are left as they were.
void UNDOCHANGES();
// Applies operation OP_COUNT + 1 again: the new sides, first change first,
// then the trailer's parameters; OP_COUNT + 1, REDO_COUNT - 1, Redo greyed
// when REDO_COUNT reaches 0, Undo enabled, DATA_CHANGED = 1. With nothing to
// redo: message 103 and nothing changes. Read failures as in UNDOCHANGES.
void REDOCHANGES();
// Empties the journal (new or opened data): the file is cut to nothing,
// OP_COUNT, CHANGE_COUNT and REDO_COUNT are 0, UNDO_ENABLED and REDO_ENABLED
// are 0 and refreshed.
void EMPTYJOURNAL();

// The size of one record in the file: the parameter record (61 bytes of
// fields) and the change record (62 bytes) are padded to it with zero bytes,
// so that stepping back over one record is a subtraction.
constexpr int JOURNAL_RECORD_BYTES = 64;

// A test hook: the next write to the journal (or the next read) hands the
// first `afterBytes` bytes to the file and then fails as a full disk (or a
// read error) does. One failure, then the hook disarms itself.
enum class JournalFault { None, Write, Read };
void injectJournalFault(JournalFault fault, std::int64_t afterBytes = 0);

// One operation of a command. begin() writes the header (once; recording a
// change begins the operation too), record() a change around the code that
// makes it, commit() the trailer. With the progress notice, the constructor
// shows it (a notice up already stays the one) and commit() closes it after
// the trailer. An operation begun and not committed is committed when the
// guard goes, so no path of a command leaves one open; one never begun
// writes nothing.
class JournalOperation {
public:
    enum Notice { NoNotice, WithNotice };
    explicit JournalOperation(Notice notice = NoNotice);
    ~JournalOperation();
    JournalOperation(const JournalOperation&) = delete;
    JournalOperation& operator=(const JournalOperation&) = delete;

    void begin();
    template <class Change>
    void record(int c, int v, Change&& change)
    {
        begin();
        SAVEPRIORS(c, v);
        std::forward<Change>(change)();
        SAVECHANGE(c, v);
    }
    void commit();
    bool begun() const { return begun_; }

private:
    Notice notice_;
    bool begun_ = false;
    bool committed_ = false;
};
