#pragma once
// The recovery copy of a dataset with unsaved changes: its file, and the
// folder where the copies of the running and the ended sessions lie.
//
// A copy is one file, little-endian throughout:
//   "TRVKRCV1", version (u32 1), the time it was taken (i64 seconds since
//   the epoch), its sequence number in its session (u64), cases (i32),
//   variables (i32), the length (u32, at most 4096) and bytes of the name of
//   the file the data came from; per variable its 12-byte name, its type
//   ('N' or 'C') and its decimal places (i32); the cells row by row, 8 bytes
//   (the double) for a numeric variable, 12 for a character one; then the
//   length of all that (u64) and its checksum (u64).
// A name or character value of more than 12 bytes (up to 12 characters of
// UTF-8) makes the copy version 2: its 12 bytes are then the dataset store's
// long-text mark (0xFF) with the text's number (u32) in a table that follows
// the cells: the number of texts (u32), and each text's length (u8) and
// bytes. Without such a text a copy is version 1, as copies always were.
// A copy is read only when its size is the one its header gives, the length
// and checksum agree and every field is in range: a file cut short, grown or
// with any byte changed is refused whole, never loaded in part.
//
// Each running program has its own copy, <id>.recovery, and holds an
// exclusive lock (flock) on <id>.lock while it runs; a copy whose lock
// nobody holds is one of a session that ended without removing it.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "state/fixed_text.h"

struct RecoveryCopy {
    std::int64_t written = 0;        // seconds since the epoch
    std::uint64_t sequence = 0;      // 1 for a session's first copy
    std::string origin;              // the file the data came from ("Untitled": none)
    int cases = 0, vars = 0;
    std::vector<Name12> names;       // 0..vars-1
    std::vector<char> types;         // 'N' or 'C'
    std::vector<int> decimals;
    std::vector<unsigned char> cells;  // cases x vars cells of 12 bytes, row by row
    // The texts the long-text marks of `cells` are numbered in (those of the
    // dataset store's table while the copy is the session's own).
    std::vector<std::string> texts;
};

// Writes the copy through the new-file-and-rename writer. Returns 0, or 120
// when it could not be written (the old copy is then as it was). A `cancel`
// that becomes true while the bytes are written gives the write up (120).
int writeRecoveryFile(const std::string& path, const RecoveryCopy& copy,
                      const std::atomic<bool>* cancel = nullptr);

enum class RecoveryRead { Ok, Missing, Damaged };
// Reads a copy whole; Damaged for any doubt about it, `copy` then empty.
RecoveryRead readRecoveryFile(const std::string& path, RecoveryCopy& copy);

// The folder of the copies: beside the history file in a portable run folder
// (the history file in the folder of the program itself), else the user's
// data folder, $XDG_DATA_HOME/torvik/recovery ($HOME/.local/share without it).
std::string recoveryFolderFor(const std::string& historyFile);
// Makes the folder and its parents (mode 0700); false when it cannot be had.
bool makeRecoveryFolder(const std::string& folder);

// The paths of one session's files.
std::string recoveryCopyPath(const std::string& folder, const std::string& id);
std::string recoveryLockPath(const std::string& folder, const std::string& id);
std::string recoveryAsidePath(const std::string& folder, const std::string& id);
// A session name no other program can have: the process and the time.
std::string newRecoveryId();

// Takes the session's lock without waiting: the descriptor, or -1 when
// another program holds it (or the lock file cannot be made).
int lockRecoverySession(const std::string& folder, const std::string& id);

// A copy of an ended session, claimed: its lock is held by this program
// until it is released, discarded or set aside.
struct EndedCopy {
    std::string id;
    std::string path;
    std::int64_t modified = 0;  // seconds since the epoch
    int lockFd = -1;
};
// Every copy in the folder whose lock nobody holds, oldest first, claimed.
std::vector<EndedCopy> claimEndedCopies(const std::string& folder);
// Lets the claim go; the copy stays for the next start.
void releaseEndedCopy(EndedCopy& copy, const std::string& folder);
// Deletes the copy and its lock.
void discardEndedCopy(EndedCopy& copy, const std::string& folder);
// A damaged copy is renamed <id>.damaged (never offered again, never
// deleted by the program); false when the rename failed.
bool setEndedCopyAside(EndedCopy& copy, const std::string& folder);
