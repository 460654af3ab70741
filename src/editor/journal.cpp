#include "editor/journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstddef>
#include <cstring>
#include <memory>

#include "state/global_state.h"
#include "platform/window.h"
#include "data/dataset_store.h"
#include "messages/messages.h"
#include "editor/recovery.h"

// The file is reached through its descriptor only (write, pread, lseek,
// ftruncate), never through the FILE*'s own buffer, so that the descriptor's
// offset is the journal's position: just after the trailer of operation
// OP_COUNT, or 0.
//
// Record layout (offsets in a 64-byte slot, integers 32-bit little-endian,
// numbers IEEE-754 doubles little-endian, the rest zero):
//   parameter record: 0 operation, 4 change number (0 header, -1 trailer),
//     8 N_CASES, 12 N_VARS, 16 VSCROLL_POS, 20 HSCROLL_POS, 24 VSCROLL_RANGE,
//     28 HSCROLL_RANGE, 32 FOCUS_CASE, 36 FOCUS_VAR, 40 SEL_END_CASE,
//     44 SEL_END_VAR, 48 decimals, 52 DECIMALS_TO_ALL, 56 type, 57 EDIT_ON_NAMES
//   change record: 0 operation, 4 change number (1, 2, ...), 8 case (0 a
//     name, -1 the decimal places, held as the number),
//     12 variable, 16 prior number, 24 prior text, 36 new number, 44 new text,
//     56 cell locator, 60 prior type, 61 new type

namespace {

constexpr std::size_t RECORD = JOURNAL_RECORD_BYTES;
// 4 MiB: large enough that the kernel call per block costs nothing beside
// the records' own work, small enough to be the journal's whole footprint.
constexpr std::size_t BUFFER_RECORDS = std::size_t{1} << 16;
constexpr std::size_t BUFFER_BYTES = BUFFER_RECORDS * RECORD;

constexpr int HEADER = 0;
constexpr int TRAILER = -1;

// The message that says the history was given up, and the one that says a
// replay could not finish.
constexpr int HISTORY_NOT_KEPT = 140;
constexpr int HISTORY_NOT_READ = 141;

// The buffer's memory, obtained on first use and kept; how many of its
// records are pending is EDITOR_VAR.JOURNAL_PENDING.
std::unique_ptr<unsigned char[]> g_recordBytes;

Dataset& data() { return GLOBAL_VAR.DATA; }
EditorVar& ed() { return EDITOR_VAR; }

unsigned char* buffer()
{
    if (!g_recordBytes) g_recordBytes.reset(new unsigned char[BUFFER_BYTES]);
    return g_recordBytes.get();
}

// Start-up opens the file; a run without start-up (the tests of the editing
// commands) gets one on first use rather than a history that cannot be kept.
int journalFd()
{
    if (!ed().JOURNAL_FILE) ed().JOURNAL_FILE = std::tmpfile();
    return ed().JOURNAL_FILE ? fileno(ed().JOURNAL_FILE) : -1;
}

bool isVariable(int v) { return v >= 1 && v <= MAX_VARS_LIMIT; }

// ---------------------------------------------------------------- bytes

void put32(unsigned char* p, std::int32_t value)
{
    const auto u = static_cast<std::uint32_t>(value);
    p[0] = static_cast<unsigned char>(u);
    p[1] = static_cast<unsigned char>(u >> 8);
    p[2] = static_cast<unsigned char>(u >> 16);
    p[3] = static_cast<unsigned char>(u >> 24);
}

std::int32_t get32(const unsigned char* p)
{
    const std::uint32_t u = std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16
                          | std::uint32_t{p[3]} << 24;
    return static_cast<std::int32_t>(u);
}

void putDouble(unsigned char* p, double x)
{
    std::uint64_t u = 0;
    std::memcpy(&u, &x, sizeof u);
    for (int i = 0; i < 8; ++i) p[i] = static_cast<unsigned char>(u >> (8 * i));
}

double getDouble(const unsigned char* p)
{
    std::uint64_t u = 0;
    for (int i = 0; i < 8; ++i) u |= std::uint64_t{p[i]} << (8 * i);
    double x = 0.0;
    std::memcpy(&x, &u, sizeof x);
    return x;
}

// ---------------------------------------------------------------- the file

// The injected fault cuts a transfer to its allowance and then fails it.
bool faultCuts(JournalFault kind, std::size_t& n)
{
    EditorVar& e = ed();
    if (e.JOURNAL_FAULT != static_cast<int>(kind)) return false;
    if (static_cast<std::int64_t>(n) < e.JOURNAL_FAULT_AFTER) {
        e.JOURNAL_FAULT_AFTER -= static_cast<std::int64_t>(n);
        return false;
    }
    n = static_cast<std::size_t>(e.JOURNAL_FAULT_AFTER);
    e.JOURNAL_FAULT = static_cast<int>(JournalFault::None);
    return true;
}

// All n bytes at the descriptor's offset, or false (a short write is a full disk).
bool writeAll(const unsigned char* p, std::size_t n)
{
    const int fd = journalFd();
    if (fd < 0) return false;
    const bool cut = faultCuts(JournalFault::Write, n);
    while (n > 0) {
        const ssize_t done = ::write(fd, p, n);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        p += done;
        n -= static_cast<std::size_t>(done);
    }
    return !cut;
}

// Up to n bytes at offset; the number read (less only at the end of the
// file), or -1 on an error.
std::int64_t readAt(std::int64_t offset, unsigned char* p, std::size_t n)
{
    const int fd = journalFd();
    if (fd < 0) return -1;
    const bool cut = faultCuts(JournalFault::Read, n);
    std::size_t got = 0;
    while (got < n) {
        const ssize_t done = ::pread(fd, p + got, n - got, static_cast<off_t>(offset + static_cast<std::int64_t>(got)));
        if (done < 0 && errno == EINTR) continue;
        if (done < 0) return -1;
        if (done == 0) break;
        got += static_cast<std::size_t>(done);
    }
    return cut ? -1 : static_cast<std::int64_t>(got);
}

std::int64_t filePosition()
{
    const int fd = journalFd();
    return fd < 0 ? -1 : static_cast<std::int64_t>(::lseek(fd, 0, SEEK_CUR));
}

bool seekTo(std::int64_t offset)
{
    const int fd = journalFd();
    return fd >= 0 && ::lseek(fd, static_cast<off_t>(offset), SEEK_SET) == static_cast<off_t>(offset);
}

// Cuts the file at offset, so that nothing after it can be read back as an
// operation (and its disk space is free again). A file already that short is
// left alone: the device of a test (/dev/full) cannot be cut.
bool cutAt(std::int64_t offset)
{
    const int fd = journalFd();
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0) return false;
    if (!S_ISREG(st.st_mode) || st.st_size <= offset) return true;
    return ::ftruncate(fd, static_cast<off_t>(offset)) == 0;
}

bool flushPending()
{
    const std::size_t n = ed().JOURNAL_PENDING * RECORD;
    ed().JOURNAL_PENDING = 0;
    return n == 0 || writeAll(buffer(), n);
}

void refreshEnablings()
{
    refresh(ed().UNDO_ENABLED);
    refresh(ed().REDO_ENABLED);
}

// The journal as at start-up. The descriptor's own failures are let be: what
// an uncut file still holds lies beyond the position, where nothing reads
// without a redo count, and the next operation cuts it again.
void emptyFile()
{
    ed().JOURNAL_PENDING = 0;
    cutAt(0);
    seekTo(0);
    EditorVar& e = ed();
    e.OP_COUNT = 0;
    e.REDO_COUNT = 0;
    e.UNDO_ENABLED = 0;
    e.REDO_ENABLED = 0;
    refreshEnablings();
}

// The mend of a journal that cannot be written: the dataset is left as the
// commands made it and only the undo history goes. The rest of the operation
// records nothing; its SAVECURRPARMS tells the user.
void giveUpWriting()
{
    emptyFile();
    ed().JOURNAL_GIVEN_UP = 1;
}

// The next free slot of the buffer, handing a full buffer to the file first;
// nullptr while the history is given up.
unsigned char* nextSlot()
{
    if (ed().JOURNAL_GIVEN_UP != 0) return nullptr;
    if (ed().JOURNAL_PENDING == BUFFER_RECORDS && !flushPending()) {
        giveUpWriting();
        return nullptr;
    }
    unsigned char* slot = buffer() + ed().JOURNAL_PENDING * RECORD;
    ++ed().JOURNAL_PENDING;
    return slot;
}

// ---------------------------------------------------------------- records

int focusDecimals(int v) { return isVariable(v) ? data().VAR_DECIMALS[v] : 0; }
char focusType(int v) { return isVariable(v) ? data().VAR_TYPE[v] : 'N'; }

void fillParameters(unsigned char* r, int changeNumber)
{
    const EditorVar& e = ed();
    const Dataset& d = data();
    put32(r + 0, e.OP_COUNT);
    put32(r + 4, changeNumber);
    put32(r + 8, d.N_CASES);
    put32(r + 12, d.N_VARS);
    put32(r + 16, e.VSCROLL_POS);
    put32(r + 20, e.HSCROLL_POS);
    put32(r + 24, e.VSCROLL_RANGE);
    put32(r + 28, e.HSCROLL_RANGE);
    put32(r + 32, e.FOCUS_CASE);
    put32(r + 36, e.FOCUS_VAR);
    put32(r + 40, e.SEL_END_CASE);
    put32(r + 44, e.SEL_END_VAR);
    put32(r + 48, focusDecimals(e.FOCUS_VAR));
    put32(r + 52, e.DECIMALS_TO_ALL);
    r[56] = static_cast<unsigned char>(focusType(e.FOCUS_VAR));
    put32(r + 57, e.EDIT_ON_NAMES);
    std::memset(r + 61, 0, RECORD - 61);
}

void restoreParameters(const unsigned char* r)
{
    EditorVar& e = ed();
    Dataset& d = data();
    d.N_CASES = get32(r + 8);
    d.N_VARS = get32(r + 12);
    e.VSCROLL_POS = get32(r + 16);
    e.HSCROLL_POS = get32(r + 20);
    e.VSCROLL_RANGE = get32(r + 24);
    e.HSCROLL_RANGE = get32(r + 28);
    e.FOCUS_CASE = get32(r + 32);
    e.FOCUS_VAR = get32(r + 36);
    e.SEL_END_CASE = get32(r + 40);
    e.SEL_END_VAR = get32(r + 44);
    e.DECIMALS_TO_ALL = get32(r + 52);
    if (isVariable(e.FOCUS_VAR)) {
        d.VAR_DECIMALS[e.FOCUS_VAR] = get32(r + 48);
        d.VAR_TYPE[e.FOCUS_VAR] = static_cast<char>(r[56]);
    }
    e.EDIT_ON_NAMES = get32(r + 57);
}

// The cell's number in the block from 1, or 0 when (c, v) is a name or
// outside the block's capacity: 0 never addresses a cell.
std::int32_t locatorOf(int c, int v)
{
    const Dataset& d = data();
    if (!d.CELL_STORE || c < 1 || c > d.MAX_CASES || v < 1 || v > d.MAX_VARS) return 0;
    return (c - 1) * d.MAX_VARS + v;
}

unsigned char* cellOf(std::int32_t locator)
{
    const int vars = data().MAX_VARS;
    return cellAddress((locator - 1) / vars + 1, (locator - 1) % vars + 1);
}

// One side of a change record: the value of (c, v) in the form of the
// variable's type at this moment.
void captureSide(int c, int v, double& number, unsigned char* text, char& type)
{
    type = focusType(v);
    number = MISSING_VALUE;
    std::memset(text, ' ', CELL_BYTES);
    if (c == DECIMALS_CASE) {
        if (isVariable(v)) number = data().VAR_DECIMALS[v];
        return;
    }
    if (c <= 0) {
        if (isVariable(v)) packText(data().VAR_NAME[v].view(), text);
        return;
    }
    const std::int32_t locator = locatorOf(c, v);
    if (locator == 0) return;
    if (type == 'N')
        std::memcpy(&number, cellOf(locator), sizeof number);
    else
        std::memcpy(text, cellOf(locator), CELL_BYTES);
}

bool isType(unsigned char t) { return t == 'N' || t == 'C'; }

// Writes one side of a change record back; false when the record cannot be
// the journal's own (a cell other than its case and variable, or a bad type).
bool applySide(const unsigned char* r, int numberAt, int textAt, int typeAt)
{
    const int c = get32(r + 8);
    const int v = get32(r + 12);
    const std::int32_t locator = get32(r + 56);
    const unsigned char type = r[typeAt];
    if (!isVariable(v) || !isType(type) || c < DECIMALS_CASE) return false;
    noteRecoveryChange(c);
    if (c == DECIMALS_CASE) {
        data().VAR_DECIMALS[v] = static_cast<int>(getDouble(r + numberAt));
    } else if (c == 0) {
        data().VAR_NAME[v].assign(unpackText(r + textAt));
    } else if (locator != 0) {
        if (locator != locatorOf(c, v)) return false;
        if (type == 'N') {
            const double x = getDouble(r + numberAt);
            std::memcpy(cellOf(locator), &x, sizeof x);
        } else {
            std::memcpy(cellOf(locator), r + textAt, CELL_BYTES);
        }
    }
    data().VAR_TYPE[v] = static_cast<char>(type);
    return true;
}

bool applyPrior(const unsigned char* r) { return applySide(r, 16, 24, 60); }
bool applyNew(const unsigned char* r) { return applySide(r, 36, 44, 61); }

// ---------------------------------------------------------------- replay

// The mend of a journal that cannot be read: what was replayed stays, the
// history goes, and the user is told that the replay may be incomplete.
void giveUpReading()
{
    emptyFile();
    ed().DATA_CHANGED = 1;
    CLOSEWAIT();
    SHOMSG(HISTORY_NOT_READ, 0, 1);
}

void finishReplay()
{
    EditorVar& e = ed();
    e.UNDO_ENABLED = e.OP_COUNT > 0 ? 1 : 0;
    e.REDO_ENABLED = e.REDO_COUNT > 0 ? 1 : 0;
    refreshEnablings();
    e.DATA_CHANGED = 1;
    CLOSEWAIT();
}

// Walks operation OP_COUNT backward from `end`, the end of its trailer, in
// blocks read ending where the last one began. Returns the offset of its
// header, or -1 when a read fails or a record is not the one expected.
std::int64_t undoFrom(std::int64_t end)
{
    const int op = ed().OP_COUNT;
    unsigned char* block = buffer();
    int expected = TRAILER;  // the change number the next record back must carry; TRAILER: any
    bool trailerSeen = false;
    if (end % static_cast<std::int64_t>(RECORD) != 0) return -1;
    while (end > 0) {
        const std::int64_t start = end > static_cast<std::int64_t>(BUFFER_BYTES) ? end - static_cast<std::int64_t>(BUFFER_BYTES) : 0;
        const std::size_t n = static_cast<std::size_t>(end - start);
        if (readAt(start, block, n) != static_cast<std::int64_t>(n)) return -1;
        for (std::size_t at = n; at >= RECORD; at -= RECORD) {
            const unsigned char* r = block + at - RECORD;
            const int number = get32(r + 4);
            if (get32(r) != op) return -1;
            if (!trailerSeen) {
                if (number != TRAILER) return -1;
                trailerSeen = true;
                continue;
            }
            if (expected != TRAILER && number != expected) return -1;
            if (number == HEADER) {
                if (!isType(r[56])) return -1;
                restoreParameters(r);
                return start + static_cast<std::int64_t>(at - RECORD);
            }
            if (number < 0 || !applyPrior(r)) return -1;
            expected = number - 1;
        }
        end = start;
    }
    return -1;
}

// Walks operation OP_COUNT + 1 forward from `start`, its header. Returns the
// offset just after its trailer, or -1 as undoFrom does.
std::int64_t redoFrom(std::int64_t start)
{
    const int op = ed().OP_COUNT + 1;
    unsigned char* block = buffer();
    int expected = HEADER;
    for (;;) {
        const std::int64_t got = readAt(start, block, BUFFER_BYTES);
        if (got < static_cast<std::int64_t>(RECORD) || got % static_cast<std::int64_t>(RECORD) != 0) return -1;
        for (std::int64_t at = 0; at < got; at += static_cast<std::int64_t>(RECORD)) {
            const unsigned char* r = block + at;
            const int number = get32(r + 4);
            if (get32(r) != op) return -1;
            if (expected == HEADER) {
                if (number != HEADER) return -1;
                expected = 1;
                continue;
            }
            if (number == TRAILER) {
                if (!isType(r[56])) return -1;
                restoreParameters(r);
                return start + at + static_cast<std::int64_t>(RECORD);
            }
            if (number != expected || !applyNew(r)) return -1;
            ++expected;
        }
        start += got;
    }
}

// Undo (toward -1) or Redo (toward +1): `available` operations can be
// replayed, `walk` replays one from the file's position and returns the new
// position, or -1.
void replay(int available, int nothingMessage, std::int64_t (*walk)(std::int64_t), int toward)
{
    if (available <= 0) {
        SHOMSG(nothingMessage, 0, 1);
        return;
    }
    SHOMSG(PROGRESS_NOTICE, 0, 0);
    const std::int64_t from = filePosition();
    const std::int64_t to = from < 0 ? -1 : walk(from);
    if (to < 0 || !seekTo(to)) {
        giveUpReading();
        return;
    }
    ed().OP_COUNT += toward;
    ed().REDO_COUNT -= toward;
    finishReplay();
}

}  // namespace

void injectJournalFault(JournalFault fault, std::int64_t afterBytes)
{
    ed().JOURNAL_FAULT = static_cast<int>(fault);
    ed().JOURNAL_FAULT_AFTER = afterBytes < 0 ? 0 : afterBytes;
}

void SAVEPRIORPARMS()
{
    EditorVar& e = ed();
    e.CHANGE_COUNT = 0;
    e.OP_COUNT += 1;
    e.REDO_COUNT = 0;
    ed().JOURNAL_GIVEN_UP = 0;
    // The undone operations after this point must never be read again.
    const std::int64_t here = filePosition();
    if (here < 0 || !cutAt(here + static_cast<std::int64_t>(ed().JOURNAL_PENDING * RECORD))) {
        giveUpWriting();
        return;
    }
    if (unsigned char* r = nextSlot()) fillParameters(r, HEADER);
}

void SAVEPRIORS(int c, int v)
{
    EditorVar& e = ed();
    captureSide(c, v, e.PRIOR_NUMBER, e.PRIOR_TEXT, e.PRIOR_TYPE);
}

void SAVECHANGE(int c, int v)
{
    EditorVar& e = ed();
    noteRecoveryChange(c);  // the copy wants every change, journalled or not
    unsigned char* r = nextSlot();
    if (!r) return;
    e.CHANGE_COUNT += 1;
    double number = MISSING_VALUE;
    char type = 'N';
    put32(r + 0, e.OP_COUNT);
    put32(r + 4, e.CHANGE_COUNT);
    put32(r + 8, c);
    put32(r + 12, v);
    putDouble(r + 16, e.PRIOR_NUMBER);
    std::memcpy(r + 24, e.PRIOR_TEXT, CELL_BYTES);
    captureSide(c, v, number, r + 44, type);
    putDouble(r + 36, number);
    put32(r + 56, c > 0 ? locatorOf(c, v) : 0);
    r[60] = static_cast<unsigned char>(e.PRIOR_TYPE);
    r[61] = static_cast<unsigned char>(type);
    r[62] = 0;
    r[63] = 0;
}

void SAVECURRPARMS()
{
    EditorVar& e = ed();
    e.CHANGE_COUNT = TRAILER;
    if (unsigned char* r = nextSlot()) {
        fillParameters(r, TRAILER);
        // The end of an operation hands it to the kernel and no further: the
        // journal is a scratch file that dies with the program, so there is
        // nothing for a sync to keep.
        if (!flushPending()) giveUpWriting();
    }
    if (ed().JOURNAL_GIVEN_UP != 0) {
        ed().JOURNAL_GIVEN_UP = 0;
        SHOMSG(HISTORY_NOT_KEPT, 0, 1);
        return;
    }
    e.UNDO_ENABLED = 1;
    e.REDO_ENABLED = 0;
    refreshEnablings();
}

void UNDOCHANGES() { replay(ed().OP_COUNT, 105, &undoFrom, -1); }

void REDOCHANGES() { replay(ed().REDO_COUNT, 103, &redoFrom, +1); }

void EMPTYJOURNAL()
{
    ed().JOURNAL_GIVEN_UP = 0;
    ed().CHANGE_COUNT = 0;
    emptyFile();
}

JournalOperation::JournalOperation(Notice notice) : notice_(notice)
{
    if (notice_ == WithNotice) SHOMSG(PROGRESS_NOTICE, 0, 0);
}

JournalOperation::~JournalOperation()
{
    if (begun_) commit();
}

void JournalOperation::begin()
{
    if (begun_ || committed_) return;
    begun_ = true;
    SAVEPRIORPARMS();
}

void JournalOperation::commit()
{
    if (committed_) return;
    committed_ = true;
    if (begun_) SAVECURRPARMS();
    if (notice_ == WithNotice) CLOSEWAIT();
}
