#include "editor/recovery.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <ctime>
#include <thread>
#include <vector>

#include "analysis/initvars.h"
#include "data/dataset_store.h"
#include "editor/editor_window.h"
#include "editor/journal.h"
#include "files/recovery_file.h"
#include "messages/messages.h"
#include "platform/window.h"
#include "state/global_state.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kIdleMilliseconds = 200;    // looking for work
constexpr int kWritingMilliseconds = 50;  // looking for the writer's end

struct Session {
    bool active = false;
    std::string folder, id;
    int lockFd = -1;
    int timer = 0;
    RecoveryTiming timing;

    // Changes not yet in a copy.
    bool pending = false;
    Clock::time_point since;
    long long changed = 0;
    // Data being replaced (New, Open): no copies until they are settled.
    bool quiet = false;

    // The copy being taken: rows 1..progress are in `copy`, and `marked`
    // lists those of them changed since.
    bool taking = false;
    int progress = 0;
    std::vector<unsigned char> mark;
    std::vector<int> marked;
    RecoveryCopy copy;
    std::uint64_t sequence = 0;

    // The writer thread works on `copy` alone while it runs.
    std::thread writer;
    bool writing = false;
    std::atomic<bool> done{false};
    std::atomic<bool> cancel{false};
    int result = 0;

    bool onDisk = false;        // this session's copy is in the folder
    bool failureShown = false;  // message 146 once per session
    bool inTick = false;
    std::string recoveredName, recoveredOrigin;
    std::function<void(RecoveryEvent, std::uint64_t)> observer;

    // A program that ends without endRecovery (a test, a window closed
    // otherwise) gives up the copy being written; the last one stays.
    ~Session()
    {
        cancel = true;
        if (writer.joinable()) writer.join();
    }
};

Session& s()
{
    static Session session;
    return session;
}

void tell(RecoveryEvent event, std::uint64_t sequence)
{
    if (s().observer) s().observer(event, sequence);
}

std::string copyPath() { return recoveryCopyPath(s().folder, s().id); }

void setInterval(int ms)
{
    if (s().timer != 0) setProgramTimerInterval(s().timer, ms);
}

void forgetMarks()
{
    for (int c : s().marked) s().mark[static_cast<std::size_t>(c)] = 0;
    s().marked.clear();
}

void stopTaking()
{
    s().taking = false;
    s().progress = 0;
    forgetMarks();
}

void joinWriter()
{
    Session& r = s();
    if (!r.writing) return;
    r.writer.join();
    r.writing = false;
}

// The copy is gone from the folder and from memory: the data are saved,
// discarded, or no longer unsaved.
void removeCopy()
{
    Session& r = s();
    stopTaking();
    r.pending = false;
    r.changed = 0;
    if (r.writing) {
        r.cancel = true;
        joinWriter();
    }
    if (r.active && (r.onDisk || r.lockFd >= 0)) {
        const bool was = r.onDisk;
        ::unlink(copyPath().c_str());
        r.onDisk = false;
        if (was) tell(RecoveryEvent::Removed, r.sequence);
    }
    r.copy = RecoveryCopy{};  // the buffer of a full dataset is not kept for nothing
    setInterval(kIdleMilliseconds);
}

void beginTaking()
{
    Session& r = s();
    const Dataset& d = GLOBAL_VAR.DATA;
    r.taking = true;
    r.progress = 0;
    forgetMarks();
    r.copy.cases = 0;
    r.copy.vars = d.N_VARS;
    r.copy.cells.clear();
    // Room for every case the block can hold, so that growing never moves
    // what was copied; the pages are touched only as rows are copied.
    r.copy.cells.reserve(static_cast<std::size_t>(d.MAX_CASES) * static_cast<std::size_t>(d.N_VARS) * CELL_BYTES);
    r.mark.assign(static_cast<std::size_t>(MAX_CASES_LIMIT) + 2, 0);
    setInterval(0);
}

std::string originOfData()
{
    const std::string name = FILE_SPEC.DATA_FILE_NAME.trimmed();
    if (!s().recoveredName.empty() && name == s().recoveredName) return s().recoveredOrigin;
    return name.empty() ? "Untitled" : name;
}

void showFailure()
{
    Session& r = s();
    tell(RecoveryEvent::Failed, r.sequence);
    if (r.failureShown) return;
    r.failureShown = true;
    SHOMSGTEXT(146, messageTextWith(146, {{"{file}", copyPath()}}), 1);
}

void startWriting()
{
    Session& r = s();
    if (r.lockFd < 0 && makeRecoveryFolder(r.folder)) r.lockFd = lockRecoverySession(r.folder, r.id);
    if (r.lockFd < 0) {
        showFailure();
        return;
    }
    r.cancel = false;
    r.done = false;
    r.writing = true;
    const std::string path = copyPath();
    r.writer = std::thread([path] {
        s().result = writeRecoveryFile(path, s().copy, &s().cancel);
        s().done = true;
    });
    setInterval(kWritingMilliseconds);
}

void finishTaking()
{
    Session& r = s();
    const Dataset& d = GLOBAL_VAR.DATA;
    RecoveryCopy& c = r.copy;
    c.cases = d.N_CASES;
    c.cells.resize(static_cast<std::size_t>(c.cases) * static_cast<std::size_t>(c.vars) * CELL_BYTES);
    c.names.assign(d.VAR_NAME + 1, d.VAR_NAME + 1 + c.vars);
    c.types.assign(d.VAR_TYPE + 1, d.VAR_TYPE + 1 + c.vars);
    c.decimals.assign(d.VAR_DECIMALS + 1, d.VAR_DECIMALS + 1 + c.vars);
    // The store's long texts, for the marks among the cells: the table only
    // grows, so what the copy holds of it already stays good.
    if (c.texts.size() > longTextCount()) c.texts.clear();
    copyLongTexts(c.texts.size(), c.texts);
    c.origin = originOfData();
    c.written = static_cast<std::int64_t>(std::time(nullptr));
    c.sequence = ++r.sequence;
    r.taking = false;
    r.pending = false;
    r.changed = 0;
    tell(RecoveryEvent::Taken, c.sequence);
    startWriting();
}

// Copies rows for at most one slice of time: first the rows changed since
// they were copied, then the next ones. The copy is complete when every row
// of the data is in it as it stands now.
void takeSlice()
{
    Session& r = s();
    const Dataset& d = GLOBAL_VAR.DATA;
    if (d.N_VARS != r.copy.vars || !d.CELL_STORE) beginTaking();
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double, std::milli>(r.timing.sliceMilliseconds));
    const std::size_t stride = static_cast<std::size_t>(r.copy.vars) * CELL_BYTES;
    const std::size_t blockStride = static_cast<std::size_t>(d.MAX_VARS) * CELL_BYTES;
    std::vector<unsigned char>& cells = r.copy.cells;
    auto copyRow = [&](int c) {
        const std::size_t at = static_cast<std::size_t>(c - 1) * stride;
        if (cells.size() < at + stride) cells.resize(at + stride);
        std::memcpy(cells.data() + at, d.CELL_STORE + static_cast<std::size_t>(c - 1) * blockStride, stride);
    };
    int sinceLook = 0;
    const int rowsPerLook = std::max(1, r.timing.rowsPerLook);
    auto outOfTime = [&] { return ++sinceLook % rowsPerLook == 0 && Clock::now() >= deadline; };
    while (!r.marked.empty()) {
        const int c = r.marked.back();
        r.marked.pop_back();
        r.mark[static_cast<std::size_t>(c)] = 0;
        if (c <= d.N_CASES) copyRow(c);
        if (outOfTime()) return;
    }
    while (r.progress < d.N_CASES) {
        copyRow(++r.progress);
        if (outOfTime()) return;
    }
    finishTaking();
}

bool dataUnsaved()
{
    return EDITOR_VAR.EDITOR_OPEN == 1 && EDITOR_VAR.DATA_CHANGED == 1 && GLOBAL_VAR.DATA.N_VARS > 0 &&
           GLOBAL_VAR.DATA.CELL_STORE != nullptr;
}

void tick()
{
    Session& r = s();
    if (r.writing && r.done) {
        joinWriter();
        if (r.result == 0) {
            r.onDisk = true;
            tell(RecoveryEvent::Written, r.copy.sequence);
        } else {
            showFailure();
        }
    }
    if (!dataUnsaved()) {
        r.quiet = false;
        if (r.taking || r.pending || r.onDisk || r.writing) removeCopy();
        return;
    }
    if (r.quiet) return;
    // Changes that came without the journal's word still want a copy.
    if (!r.pending && !r.onDisk && !r.taking && !r.writing) {
        r.pending = true;
        r.since = Clock::now();
    }
    if (!r.taking && r.pending && !r.writing &&
        (Clock::now() - r.since >= std::chrono::seconds(r.timing.delaySeconds) || r.changed >= r.timing.changedCells))
        beginTaking();
    if (r.taking) takeSlice();
    setInterval(r.taking ? 0 : r.writing ? kWritingMilliseconds : kIdleMilliseconds);
}

std::string timeText(std::int64_t seconds)
{
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&t, &local);
    char text[64];
    std::strftime(text, sizeof text, "%Y-%m-%d at %H:%M:%S", &local);
    return text;
}

std::string recoveredNameFor(const std::string& origin)
{
    if (origin.empty() || origin == "Untitled") return "Untitled";
    const std::string suffix = " (recovered)";
    if (origin.size() + suffix.size() <= Text129::size()) return origin + suffix;
    const std::size_t slash = origin.rfind('/');
    const std::string base = slash == std::string::npos ? origin : origin.substr(slash + 1);
    return (base + suffix).substr(0, Text129::size());
}

// Puts the copy in place of the (empty) dataset as unsaved data.
bool openCopy(const RecoveryCopy& c)
{
    INITVARS();
    WIPEMEM();
    Dataset& d = GLOBAL_VAR.DATA;
    if (!d.CELL_STORE || c.cases > d.MAX_CASES || c.vars > d.MAX_VARS) return false;
    for (int v = 1; v <= MAX_VARS_LIMIT; ++v) {
        d.VAR_NAME[v].blank();
        d.VAR_TYPE[v] = 'N';
        d.VAR_DECIMALS[v] = 3;
    }
    for (int v = 1; v <= c.vars; ++v) {
        d.VAR_NAME[v] = c.names[static_cast<std::size_t>(v - 1)];
        d.VAR_TYPE[v] = c.types[static_cast<std::size_t>(v - 1)];
        d.VAR_DECIMALS[v] = c.decimals[static_cast<std::size_t>(v - 1)];
    }
    const unsigned char* from = c.cells.data();
    for (int k = 1; k <= c.cases; ++k)
        for (int v = 1; v <= c.vars; ++v, from += CELL_BYTES) {
            unsigned char* to = d.CELL_STORE + (static_cast<std::size_t>(k - 1) * d.MAX_VARS + (v - 1)) * CELL_BYTES;
            if (d.VAR_TYPE[v] == 'C' && from[0] == LONG_TEXT_MARK && longTextMarkNumber(from) < c.texts.size())
                packText(c.texts[longTextMarkNumber(from)], to);  // the copy's numbers are not the store's
            else
                std::memcpy(to, from, d.VAR_TYPE[v] == 'C' ? CELL_BYTES : 8);
        }
    d.N_CASES = c.cases;
    d.N_VARS = c.vars;
    FileSpec& f = FILE_SPEC;
    s().recoveredOrigin = c.origin;
    s().recoveredName = recoveredNameFor(c.origin);
    f.DATA_FILE_NAME = s().recoveredName;
    f.OPEN_NAME.blank();
    f.SAVE_NAME.blank();
    EDITOR();
    EMPTYJOURNAL();
    EDITOR_VAR.DATA_CHANGED = 1;
    GLOBAL_VAR.DATA_OPTIONS_ENABLED = c.vars > 0 ? 1 : 0;
    refresh(GLOBAL_VAR.DATA_OPTIONS_ENABLED);
    return true;
}

// The copy opened is this program's own from now on: its lock is kept, and
// it stands for the data until the next change is copied.
void adopt(EndedCopy& ended, const RecoveryCopy& c)
{
    Session& r = s();
    if (r.lockFd >= 0) {
        ::unlink(recoveryLockPath(r.folder, r.id).c_str());
        ::close(r.lockFd);
    }
    r.id = ended.id;
    r.lockFd = ended.lockFd;
    ended.lockFd = -1;
    r.onDisk = true;
    r.pending = false;
    r.changed = 0;
    r.sequence = c.sequence;
}

}  // namespace

void setRecoveryTiming(const RecoveryTiming& timing) { s().timing = timing; }

void setRecoveryObserver(std::function<void(RecoveryEvent, std::uint64_t)> observer)
{
    s().observer = std::move(observer);
}

void startRecovery(const std::string& folder)
{
    stopRecovery();
    Session& r = s();
    r.active = true;
    r.folder = folder;
    r.id = newRecoveryId();
    r.failureShown = false;
    r.sequence = 0;
    r.timer = startProgramTimer(kIdleMilliseconds, [] { recoveryTick(); });
}

void stopRecovery()
{
    Session& r = s();
    if (r.timer != 0) stopProgramTimer(r.timer);
    r.timer = 0;
    joinWriter();
    stopTaking();
    if (r.lockFd >= 0) ::close(r.lockFd);
    r.lockFd = -1;
    r.active = false;
    r.pending = r.onDisk = r.quiet = false;
    r.changed = 0;
    r.copy = RecoveryCopy{};
    r.recoveredName.clear();
    r.recoveredOrigin.clear();
}

void endRecovery()
{
    Session& r = s();
    if (!r.active) return;
    removeCopy();
    if (r.lockFd >= 0) ::unlink(recoveryLockPath(r.folder, r.id).c_str());
    stopRecovery();
}

void recoveryTick()
{
    Session& r = s();
    // A message shown from here runs a loop of its own, whose ticks must wait.
    if (!r.active || r.inTick) return;
    r.inTick = true;
    tick();
    r.inTick = false;
}

void finishRecoveryCopies()
{
    for (;;) {
        recoveryTick();
        if (!s().taking && !s().writing) return;
        if (s().writing && !s().done) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::string recoveryCopyFile() { return s().active ? copyPath() : std::string(); }

void noteRecoveryChange(int c)
{
    Session& r = s();
    if (!r.active) return;
    r.quiet = false;
    if (!r.pending) {
        r.pending = true;
        r.since = Clock::now();
    }
    ++r.changed;
    if (r.taking && c >= 1 && c <= r.progress && !r.mark[static_cast<std::size_t>(c)]) {
        r.mark[static_cast<std::size_t>(c)] = 1;
        r.marked.push_back(c);
    }
}

void noteDatasetReplaced()
{
    if (!s().active) return;
    removeCopy();
    s().quiet = true;
    s().recoveredName.clear();
}

void recoveryDataSaved()
{
    if (!s().active) return;
    removeCopy();
    s().recoveredName.clear();
}

bool isRecoveredDataName(const std::string& dataFileName)
{
    return !s().recoveredName.empty() && dataFileName == s().recoveredName && s().recoveredName != "Untitled";
}

void OFFERRECOVERY()
{
    Session& r = s();
    if (!r.active) return;
    std::vector<EndedCopy> ended = claimEndedCopies(r.folder);
    bool opened = false;
    for (EndedCopy& e : ended) {
        if (opened) {
            releaseEndedCopy(e, r.folder);
            continue;
        }
        RecoveryCopy c;
        const RecoveryRead read = readRecoveryFile(e.path, c);
        if (read == RecoveryRead::Missing) {
            discardEndedCopy(e, r.folder);
            continue;
        }
        if (read == RecoveryRead::Damaged) {
            const std::string aside = recoveryAsidePath(r.folder, e.id);
            setEndedCopyAside(e, r.folder);
            SHOMSGTEXT(145, messageTextWith(145, {{"{file}", aside}}), 1);
            continue;
        }
        const std::string question =
            messageTextWith(143, {{"{file}", c.origin}, {"{time}", timeText(c.written)}});
        for (;;) {
            const int answer = SHOMSGTEXT(143, question, 3);
            if (answer == 1) {
                if (openCopy(c)) {
                    adopt(e, c);
                    opened = true;
                } else {
                    SHOMSG(147, 0, 1);
                    releaseEndedCopy(e, r.folder);
                }
                break;
            }
            if (answer == 2) {
                if (SHOMSG(144, 0, 2) != 1) continue;
                discardEndedCopy(e, r.folder);
                break;
            }
            releaseEndedCopy(e, r.folder);
            break;
        }
    }
}
