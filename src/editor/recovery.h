#pragma once
// The recovery copy of unsaved data: while the dataset holds changes not
// saved to a file, a copy of it is kept in the recovery folder
// (files/recovery_file.h), so that a crash, a kill or a power cut loses at
// most the last minute of typing.
//
// A copy is begun 60 seconds after the first change not yet in a copy, or
// as soon as 1000 changed cells are waiting, whichever comes first. It is
// taken on the event loop in slices of a few milliseconds (rows copied into a
// buffer of the program's own; a row changed after it was copied is copied
// again before the copy is complete), so typing never waits on it; a thread
// then writes the buffer through the new-file-and-rename writer. The copy is
// removed when the data are saved, when they are discarded through the
// questions (the editor closed or other data opened without saving), and at
// a normal end of the program.

#include <cstdint>
#include <functional>
#include <string>

// Begins keeping copies in `folder` for this program (nothing is written
// until the first copy is due). Called once, at start-up.
void startRecovery(const std::string& folder);
// At start-up, after the editor is open: offers the copies of ended
// sessions, one at a time, oldest first (message 143: Yes opens it as
// unsaved data, No discards it after message 144, Cancel keeps it). A
// damaged copy is set aside with message 145. Opening one ends the offers;
// the copy opened becomes this program's own.
void OFFERRECOVERY();
// The normal end of the program: the copy and its lock are removed.
void endRecovery();

// The editor's hooks: a cell, name (case 0) or decimal places (case -1) of
// case c changed; the dataset was replaced (new or opened data); the data
// were saved to a file.
void noteRecoveryChange(int c);
void noteDatasetReplaced();
void recoveryDataSaved();
// Whether `dataFileName` is the name a recovered dataset was given: Save Data
// asks where to save it rather than writing over the original.
bool isRecoveredDataName(const std::string& dataFileName);

// For the tests and the benchmark.
struct RecoveryTiming {
    int delaySeconds = 60;      // after the first change not yet in a copy
    int changedCells = 1000;    // or after this many changed cells
    double sliceMilliseconds = 4.0;
    int rowsPerLook = 16;       // rows copied between two looks at the clock
};
void setRecoveryTiming(const RecoveryTiming& timing);
// One turn of the timer's work, as the event loop runs it.
void recoveryTick();
// Waits until no copy is being taken or written (runs the ticks).
void finishRecoveryCopies();
// The path of this program's copy ("" before startRecovery).
std::string recoveryCopyFile();
// Told of each copy taken (the dataset as it stands in it, before it is
// written) and each copy written, with the copy's sequence number.
enum class RecoveryEvent { Taken, Written, Failed, Removed };
void setRecoveryObserver(std::function<void(RecoveryEvent, std::uint64_t sequence)> observer);
// Stops keeping copies and forgets the session (tests; nothing is removed).
void stopRecovery();
