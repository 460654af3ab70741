/*
 * Saves a dataset as one checksummed binary file, reads such a file back or refuses it, and finds
 * the files that ended sessions left in a folder. The writer streams header, cells and any table
 * of long texts through Sink, which appends length and checksum; the reader compares both before
 * it uses the counts in the header. Ownership rests on flock: a session keeps its lock descriptor
 * open, and claimEndedCopies takes the files whose lock it can get. Its results hold open
 * descriptors, so each must later be released, discarded or set aside.
 */
#include "files/recovery_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "data/dataset_store.h"
#include "data/file_replace.h"
#include "state/global_state.h"

namespace {

constexpr char kMagic[8] = {'T', 'R', 'V', 'K', 'R', 'C', 'V', '1'};
constexpr std::uint32_t kVersion = 1;
constexpr std::uint32_t kLongTextVersion = 2;
constexpr std::uint32_t kOriginLimit = 4096;
// Comes to 40 bytes, with the fields at offsets 0, 8, 12, 20, 28, 32 and 36. readRecoveryFile uses
// those offsets as plain numbers, so a field added or resized here has to be changed there and in
// writeRecoveryFile as well.
constexpr std::size_t kFixedHeader = 8 + 4 + 8 + 8 + 4 + 4 + 4;
// The name or its mark, the type letter and the decimal places: 17 bytes with 12-byte cells.
constexpr std::size_t kVariableBytes = CELL_BYTES + 1 + 4;
constexpr std::size_t kTrailer = 16;

// A checksum of 64-bit words: each word is mixed in by steps that are each
// one-to-one, so that any one changed word (a flipped byte) always changes
// the result; a 64-bit result makes an accidental match of several changes
// as good as impossible. The bytes are taken in any pieces.
class Checksum {
public:
    void add(const unsigned char* p, std::size_t n)
    {
        // Leftover bytes of the previous call are completed to a word first; afterwards either the
        // input is used up or the tail is empty. Words are therefore cut at the same places
        // however the input is split: 3 bytes and then 13 give the same two words as 16 at once.
        while (n > 0 && fill_ > 0) {
            tail_[fill_++] = *p++;
            --n;
            if (fill_ == 8) {
                word(load(tail_));
                fill_ = 0;
            }
        }
        for (; n >= 8; n -= 8, p += 8) word(load(p));
        for (; n > 0; --n) tail_[fill_++] = *p++;
        if (fill_ == 8) {
            word(load(tail_));
            fill_ = 0;
        }
    }
    std::uint64_t value() const
    {
        std::uint64_t h = h_;
        if (fill_ > 0) {
            unsigned char last[8] = {};
            std::memcpy(last, tail_, fill_);
            // At most 7 bytes are left over, so the top byte of the padded word is zero and can
            // carry their count. Without the count, a tail of one zero byte and a tail of two
            // would give the same value.
            h = mix(h, load(last) ^ (static_cast<std::uint64_t>(fill_) << 56));
        }
        return mix(h, 0x9e3779b97f4a7c15ULL);
    }

private:
    static std::uint64_t load(const unsigned char* p)
    {
        // Built by shifts from the highest byte down, so the sum does not depend on the byte order
        // of the machine.
        std::uint64_t w = 0;
        for (int i = 7; i >= 0; --i) w = (w << 8) | p[i];
        return w;
    }
    static std::uint64_t mix(std::uint64_t h, std::uint64_t w)
    {
        h ^= w;
        h *= 0x100000001b3ULL * 2 + 1;  // odd: one-to-one
        h ^= h >> 29;                   // one-to-one too
        return h;
    }
    void word(std::uint64_t w) { h_ = mix(h_, w); }

    std::uint64_t h_ = 0xcbf29ce484222325ULL;
    unsigned char tail_[8] = {};
    std::size_t fill_ = 0;
};

// Lowest byte first, whatever the machine's own order: 300 in 4 bytes goes out as 44, 1, 0, 0.
// Higher bytes of `value` beyond `bytes` are dropped.
void put(std::vector<unsigned char>& out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// Undoes put(), but without a sign: a 32-bit -1 comes back as 4294967295, so a caller that wants a
// signed field casts the result to the field's own width.
std::uint64_t get(const unsigned char* p, int bytes)
{
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// The size of one case in the file, which is less than in memory when there are numeric variables:
// types N, C, N take 8 + 12 + 8 = 28 bytes here, but 36 in `cells`.
std::size_t rowBytes(const std::vector<char>& types)
{
    std::size_t n = 0;
    for (char t : types) n += t == 'C' ? CELL_BYTES : 8;
    return n;
}

// The writer's bytes go out in pieces of this size, the checksum taken as
// they go, so that a copy of the full block needs no second image of it.
class Sink {
public:
    // The descriptor is borrowed: Sink writes to it and leaves closing to its owner. `cancel` may
    // be null.
    Sink(int fd, const std::atomic<bool>* cancel) : fd_(fd), cancel_(cancel) { buffer_.reserve(kPiece); }
    bool add(const unsigned char* p, std::size_t n)
    {
        // Sum and length are taken from the caller's bytes before they are buffered, so a piece
        // may end in the middle of a cell without affecting either.
        sum_.add(p, n);
        length_ += n;
        while (n > 0) {
            const std::size_t take = std::min(n, kPiece - buffer_.size());
            buffer_.insert(buffer_.end(), p, p + take);
            p += take;
            n -= take;
            // Flushing as soon as the buffer is full leaves room at the top of the loop, so `take`
            // is at least 1 and the loop advances.
            if (buffer_.size() == kPiece && !flush()) return false;
        }
        return ok_;
    }
    bool finish()
    {
        // The trailer goes straight into the buffer and not through add(), because its length and
        // checksum must cover just the bytes before it.
        std::vector<unsigned char> trailer;
        put(trailer, length_, 8);
        put(trailer, sum_.value(), 8);
        buffer_.insert(buffer_.end(), trailer.begin(), trailer.end());
        return flush();
    }

private:
    static constexpr std::size_t kPiece = 1 << 20;
    bool flush()
    {
        // The cancel flag is looked at here alone: once per full piece of 1 MiB and once from
        // finish(). A copy smaller than a piece is thus asked once, before its single write. Once
        // ok_ is false it stays so, and later flushes drop their bytes unwritten.
        if (cancel_ && cancel_->load()) ok_ = false;
        if (ok_ && !buffer_.empty())
            ok_ = writeAll(fd_, reinterpret_cast<const char*>(buffer_.data()), buffer_.size());
        buffer_.clear();
        return ok_;
    }
    int fd_;
    const std::atomic<bool>* cancel_;
    std::vector<unsigned char> buffer_;
    Checksum sum_;
    std::uint64_t length_ = 0;
    bool ok_ = true;
};

bool wellFormed(const RecoveryCopy& c)
{
    const std::size_t vars = static_cast<std::size_t>(c.vars);
    // The order matters: a negative or too large count ends the test before the product of cases,
    // variables and cell size is formed. `cells` may be longer than needed; the surplus is not
    // written.
    return c.cases >= 0 && c.vars >= 0 && c.cases <= MAX_CASES_LIMIT && c.vars <= MAX_VARS_LIMIT &&
           c.names.size() == vars && c.types.size() == vars && c.decimals.size() == vars &&
           c.cells.size() >= static_cast<std::size_t>(c.cases) * vars * CELL_BYTES &&
           c.origin.size() <= kOriginLimit;
}

// The long texts a copy's file holds, numbered as they first come: names
// and cells. The copy's own numbers (`texts`) are turned into the file's, so
// that the file holds only the texts it uses.
class TextTable {
public:
    explicit TextTable(const RecoveryCopy& copy) : copy_(copy) {}
    // 12 bytes of a name: the name itself, or a mark.
    void putName(std::vector<unsigned char>& out, const Name12& name)
    {
        const std::string t = name.trimmed();
        unsigned char bytes[CELL_BYTES];
        if (!needsLongTextMark(t)) {
            // Pads a short name with blanks to the full width. The copy relies on
            // needsLongTextMark being true for any text that would not fit in CELL_BYTES.
            std::memset(bytes, ' ', CELL_BYTES);
            std::memcpy(bytes, t.data(), t.size());
        } else {
            putLongTextMark(bytes, numberOf(t));
        }
        out.insert(out.end(), bytes, bytes + CELL_BYTES);
    }
    // A character cell's 12 bytes, a mark renumbered.
    void putCell(std::vector<unsigned char>& out, const unsigned char* cell)
    {
        // Kept as an index, since the insert may move the vector's storage. The mark is then
        // overwritten in place.
        const std::size_t at = out.size();
        out.insert(out.end(), cell, cell + CELL_BYTES);
        std::uint32_t n = 0;
        if (copyMark(cell, n)) putLongTextMark(&out[at], numberOf(copy_.texts[n]));
    }
    void putTable(std::vector<unsigned char>& out) const
    {
        // Belongs after the last putName and putCell, because those calls fill order_; a text met
        // later would have a number but no entry.
        put(out, order_.size(), 4);
        for (const std::string* t : order_) {
            out.push_back(static_cast<unsigned char>(t->size()));
            out.insert(out.end(), t->begin(), t->end());
        }
    }
    // Whether the copy needs the table at all.
    bool needed() const
    {
        for (const Name12& name : copy_.names)
            if (needsLongTextMark(name.trimmed())) return true;
        // Names carry their own text and were tested above, but a cell's mark is a number into
        // `texts`. Without texts no mark can count, and the scan of the cells is spared.
        if (copy_.texts.empty()) return false;
        const std::size_t vars = static_cast<std::size_t>(copy_.vars);
        for (std::size_t v = 0; v < vars; ++v) {
            // The first byte of a double can happen to equal the mark, so numeric columns must not
            // be examined.
            if (copy_.types[v] != 'C') continue;
            std::uint32_t n = 0;
            for (int c = 0; c < copy_.cases; ++c)
                if (copyMark(&copy_.cells[(static_cast<std::size_t>(c) * vars + v) * CELL_BYTES], n)) return true;
        }
        return false;
    }

private:
    bool copyMark(const unsigned char* cell, std::uint32_t& n) const
    {
        if (cell[0] != LONG_TEXT_MARK) return false;
        // `n` is set even when the number lies outside the texts; callers use it only after a true
        // result.
        n = longTextMarkNumber(cell);
        return n < copy_.texts.size();
    }
    std::uint32_t numberOf(const std::string& t)
    {
        // Equal texts share one number, counted from 0 in order of first use: cells marked 7, 3, 7
        // in the copy become 0, 1, 0 in the file if no name took a number before them.
        const auto found = numbers_.find(t);
        if (found != numbers_.end()) return found->second;
        const auto n = static_cast<std::uint32_t>(order_.size());
        const auto placed = numbers_.emplace(t, n).first;
        // The pointer to the key stays valid while the map grows, because a rehash of an
        // unordered_map does not move its elements.
        order_.push_back(&placed->first);
        return n;
    }
    const RecoveryCopy& copy_;
    std::unordered_map<std::string, std::uint32_t> numbers_;
    std::vector<const std::string*> order_;
};

bool readWhole(const std::string& path, std::vector<unsigned char>& bytes, bool& missing)
{
    missing = false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Only an absent file counts as missing. Other failures, such as a refused permission,
        // reach the caller of readRecoveryFile as Damaged.
        missing = errno == ENOENT;
        return false;
    }
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // No copy of the largest dataset comes near this; anything beyond is not one.
    const long long limit = static_cast<long long>(MAX_CASES_LIMIT) * MAX_VARS_LIMIT * CELL_BYTES + (1 << 26);
    ok = ok && st.st_size >= 0 && st.st_size <= limit;
    if (ok) {
        bytes.resize(static_cast<std::size_t>(st.st_size));
        std::size_t at = 0;
        while (ok && at < bytes.size()) {
            const ssize_t got = ::read(fd, bytes.data() + at, bytes.size() - at);
            if (got < 0 && errno == EINTR) continue;
            // A read of 0 bytes here means the file became shorter than fstat measured.
            if (got <= 0) ok = false;
            else at += static_cast<std::size_t>(got);
        }
        unsigned char more;
        ok = ok && ::read(fd, &more, 1) == 0;  // grown while read: not the file measured
    }
    ::close(fd);
    return ok;
}

std::string fileName(const std::string& folder, const std::string& id, const char* ending)
{
    return folder + "/" + id + ending;
}

// The table of a version 2 copy, from `at` to the end of the body: every
// text 13 to 48 bytes, every mark of a name or cell one of its numbers.
// Marked names become their texts.
bool readTextTable(const std::vector<unsigned char>& b, std::size_t at, std::size_t body, RecoveryCopy& c)
{
    // Reading four bytes is allowed because the caller has checked that the body holds them after
    // the cells.
    const std::uint64_t count = get(&b[at], 4);
    at += 4;
    // Each text takes at least its length byte, so a count above the bytes left cannot be true and
    // is refused before the loop.
    if (count > body - at) return false;
    for (std::uint64_t k = 0; k < count; ++k) {
        if (at >= body) return false;
        const std::size_t n = b[at++];
        if (n > Name12::ROOM || n > body - at) return false;
        c.texts.emplace_back(reinterpret_cast<const char*>(&b[at]), n);
        at += n;
    }
    // The table must end exactly where the trailer begins; bytes left over mean the count or a
    // length is wrong.
    if (at != body) return false;
    auto known = [&](const unsigned char* bytes) {
        return bytes[0] != LONG_TEXT_MARK || longTextMarkNumber(bytes) < c.texts.size();
    };
    // Walks the raw name fields again, in step with c.names, because the mark and its number are
    // read from the file's bytes.
    std::size_t nameAt = kFixedHeader + c.origin.size();
    for (std::size_t v = 0; v < c.names.size(); ++v, nameAt += kVariableBytes) {
        if (!known(&b[nameAt])) return false;
        if (b[nameAt] == LONG_TEXT_MARK) c.names[v] = c.texts[longTextMarkNumber(&b[nameAt])];
    }
    const std::size_t vars = static_cast<std::size_t>(c.vars);
    // Marks in cells are checked but stay marks, numbered in c.texts. Numeric cells are passed
    // over, as a double may begin with the mark's byte.
    for (std::size_t k = 0; k < static_cast<std::size_t>(c.cases); ++k)
        for (std::size_t v = 0; v < vars; ++v)
            if (c.types[v] == 'C' && !known(&c.cells[(k * vars + v) * CELL_BYTES])) return false;
    return true;
}

}  // namespace

int writeRecoveryFile(const std::string& path, const RecoveryCopy& copy, const std::atomic<bool>* cancel)
{
    if (!wellFormed(copy)) return 120;
    return replaceFile(path, [&](int fd) {
        Sink sink(fd, cancel);
        TextTable table(copy);
        // Has to be settled before the first byte goes out: the version stands in the header, and
        // written bytes are not revisited. The price is a pass over the character cells, which
        // stops at the first mark found.
        const bool longTexts = table.needed();
        std::vector<unsigned char> head(kMagic, kMagic + 8);
        put(head, longTexts ? kLongTextVersion : kVersion, 4);
        put(head, static_cast<std::uint64_t>(copy.written), 8);
        put(head, copy.sequence, 8);
        put(head, static_cast<std::uint32_t>(copy.cases), 4);
        put(head, static_cast<std::uint32_t>(copy.vars), 4);
        put(head, copy.origin.size(), 4);
        head.insert(head.end(), copy.origin.begin(), copy.origin.end());
        // Names take their numbers before the cells do, so the table begins with the long names.
        for (int v = 0; v < copy.vars; ++v) {
            table.putName(head, copy.names[static_cast<std::size_t>(v)]);
            head.push_back(static_cast<unsigned char>(copy.types[static_cast<std::size_t>(v)]));
            put(head, static_cast<std::uint32_t>(copy.decimals[static_cast<std::size_t>(v)]), 4);
        }
        if (!sink.add(head.data(), head.size())) return false;
        std::vector<unsigned char> row;
        row.reserve(rowBytes(copy.types));
        const std::size_t stride = static_cast<std::size_t>(copy.vars) * CELL_BYTES;
        for (int c = 0; c < copy.cases; ++c) {
            row.clear();
            const unsigned char* cell = copy.cells.data() + static_cast<std::size_t>(c) * stride;
            for (int v = 0; v < copy.vars; ++v, cell += CELL_BYTES) {
                // A numeric value fills the first 8 bytes of its 12-byte cell; the other 4 are
                // left out of the file.
                if (copy.types[static_cast<std::size_t>(v)] != 'C')
                    row.insert(row.end(), cell, cell + 8);
                else if (longTexts)
                    table.putCell(row, cell);
                else
                    row.insert(row.end(), cell, cell + CELL_BYTES);
            }
            if (!sink.add(row.data(), row.size())) return false;
        }
        if (longTexts) {
            row.clear();
            table.putTable(row);
            if (!sink.add(row.data(), row.size())) return false;
        }
        return sink.finish();
    });
}

RecoveryRead readRecoveryFile(const std::string& path, RecoveryCopy& copy)
{
    // The caller's copy is emptied at once and filled only after the last test, so a refused file
    // leaves nothing of itself in it.
    copy = RecoveryCopy{};
    std::vector<unsigned char> b;
    bool missing = false;
    if (!readWhole(path, b, missing)) return missing ? RecoveryRead::Missing : RecoveryRead::Damaged;
    if (b.size() < kFixedHeader + kTrailer || std::memcmp(b.data(), kMagic, 8) != 0) return RecoveryRead::Damaged;
    const std::uint64_t version = get(&b[8], 4);
    if (version != kVersion && version != kLongTextVersion) return RecoveryRead::Damaged;
    const std::size_t body = b.size() - kTrailer;
    Checksum sum;
    sum.add(b.data(), body);
    // The stored length exposes a file cut short or grown, the checksum a changed byte. Both come
    // before the header's counts are used for sizes.
    if (get(&b[body], 8) != body || get(&b[body + 8], 8) != sum.value()) return RecoveryRead::Damaged;

    RecoveryCopy c;
    c.written = static_cast<std::int64_t>(get(&b[12], 8));
    c.sequence = get(&b[20], 8);
    const std::uint64_t cases = get(&b[28], 4), vars = get(&b[32], 4), origin = get(&b[36], 4);
    // A negative count in the file reads as a huge unsigned one and fails here too. The limits
    // also keep the products below small.
    if (cases > MAX_CASES_LIMIT || vars > MAX_VARS_LIMIT || origin > kOriginLimit) return RecoveryRead::Damaged;
    std::size_t at = kFixedHeader;
    // Also guarantees that `body - at` cannot wrap below zero when the cells are measured after
    // the loop.
    if (body < at + origin + vars * kVariableBytes) return RecoveryRead::Damaged;
    c.cases = static_cast<int>(cases);
    c.vars = static_cast<int>(vars);
    c.origin.assign(reinterpret_cast<const char*>(&b[at]), origin);
    at += origin;
    for (std::uint64_t v = 0; v < vars; ++v, at += kVariableBytes) {
        const char type = static_cast<char>(b[at + CELL_BYTES]);
        if (type != 'N' && type != 'C') return RecoveryRead::Damaged;
        c.names.emplace_back(std::string_view(reinterpret_cast<const char*>(&b[at]), CELL_BYTES));
        c.types.push_back(type);
        c.decimals.push_back(static_cast<std::int32_t>(get(&b[at + CELL_BYTES + 1], 4)));
    }
    const std::uint64_t rows = cases * rowBytes(c.types);
    // Version 1 must match exactly, while version 2 needs at least 4 more bytes for the number of
    // texts. For a 5-byte origin, one N and one C variable and 3 cases, the cells start at 40 + 5
    // + 34 = 79 and take 3 x 20 = 60 bytes, so a version 1 body is 139 bytes and the file 155.
    if (version == kVersion ? body - at != rows : body - at < rows + 4) return RecoveryRead::Damaged;
    // The zeros remain in the last 4 bytes of numeric cells, which the file does not hold.
    c.cells.assign(static_cast<std::size_t>(cases * vars) * CELL_BYTES, 0);
    unsigned char* cell = c.cells.data();
    for (std::uint64_t k = 0; k < cases; ++k)
        for (std::uint64_t v = 0; v < vars; ++v, cell += CELL_BYTES) {
            const std::size_t n = c.types[v] == 'C' ? CELL_BYTES : 8;
            std::memcpy(cell, &b[at], n);
            at += n;
        }
    if (version == kLongTextVersion && !readTextTable(b, at, body, c)) return RecoveryRead::Damaged;
    copy = std::move(c);
    return RecoveryRead::Ok;
}

std::string recoveryFolderFor(const std::string& historyFile)
{
    char exe[4096];
    // readlink adds no terminating zero, so the path is later built from `n`.
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    // Resolves links, so that the folder can be compared with the resolved path of the program. A
    // history file that does not exist gives null, hence an empty folder and the user's data
    // folder below.
    char* history = ::realpath(historyFile.c_str(), nullptr);
    std::string historyFolder = history ? folderOf(history) : std::string();
    std::free(history);
    if (n > 0 && !historyFolder.empty() && folderOf(std::string(exe, static_cast<std::size_t>(n))) == historyFolder)
        return historyFolder + "/Torvik_Recovery";
    const char* data = std::getenv("XDG_DATA_HOME");
    std::string base;
    // A relative path in either variable is ignored, since it would make the folder depend on the
    // current directory.
    if (data && data[0] == '/') {
        base = data;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home && home[0] == '/' ? home : "/tmp") + "/.local/share";
    }
    return base + "/torvik/recovery";
}

bool makeRecoveryFolder(const std::string& folder)
{
    if (folder.empty()) return false;
    // Starting at 1 skips the leading slash: "/a/b/c" makes "/a", "/a/b" and then the whole path.
    // Folders already there are accepted and keep their mode.
    for (std::size_t at = folder.find('/', 1);; at = folder.find('/', at + 1)) {
        const std::string part = at == std::string::npos ? folder : folder.substr(0, at);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (at == std::string::npos) break;
    }
    struct stat st;
    // mkdir reports EEXIST for a plain file of that name too, so the last part is checked to be a
    // folder.
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string recoveryCopyPath(const std::string& folder, const std::string& id) { return fileName(folder, id, ".recovery"); }
std::string recoveryLockPath(const std::string& folder, const std::string& id) { return fileName(folder, id, ".lock"); }
std::string recoveryAsidePath(const std::string& folder, const std::string& id) { return fileName(folder, id, ".damaged"); }

std::string newRecoveryId()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    char id[64];
    // The time is in microseconds, written in hexadecimal: process 1234 at 255 microseconds would
    // give "session-1234-ff".
    std::snprintf(id, sizeof id, "session-%d-%llx", static_cast<int>(::getpid()),
                  static_cast<unsigned long long>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
    return id;
}

// The lock lasts as long as the returned descriptor is open, and the kernel drops it when the
// program dies, even if killed. flock belongs to the opened file, so a second call for the same id
// fails within one program as well; O_CLOEXEC keeps started programs from inheriting the lock.
int lockRecoverySession(const std::string& folder, const std::string& id)
{
    const int fd = ::open(recoveryLockPath(folder, id).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::vector<EndedCopy> claimEndedCopies(const std::string& folder)
{
    std::vector<EndedCopy> found;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return found;
    const std::string ending = ".recovery";
    std::vector<std::string> temporaries;
    while (const dirent* entry = ::readdir(dir)) {
        // Temporary files are only collected here, because whether their session was claimed is
        // not known until the whole folder has been read.
        const std::string name = entry->d_name;
        if (name.size() > 4 && name[0] == '.' && name.find(ending + ".") != std::string::npos &&
            name.compare(name.size() - 4, 4, ".tmp") == 0)
            temporaries.push_back(name);
        // The length test comes first: it rules out an empty id and keeps the subtraction below
        // from wrapping.
        if (name.size() <= ending.size() || name[0] == '.' ||
            name.compare(name.size() - ending.size(), ending.size(), ending) != 0)
            continue;
        EndedCopy copy;
        copy.id = name.substr(0, name.size() - ending.size());
        copy.path = recoveryCopyPath(folder, copy.id);
        struct stat st;
        if (::stat(copy.path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        copy.modified = static_cast<std::int64_t>(st.st_mtime);
        copy.lockFd = lockRecoverySession(folder, copy.id);
        if (copy.lockFd < 0) continue;  // its program is running
        // Removed by its program between the look and the lock: nothing to offer.
        if (::access(copy.path.c_str(), F_OK) != 0) {
            // Also removes the lock file, which the attempt to lock may just have created.
            discardEndedCopy(copy, folder);
            continue;
        }
        found.push_back(copy);
    }
    ::closedir(dir);
    // A program killed while it wrote leaves the writer's new file behind;
    // once its session has ended nobody will finish or remove it.
    for (const std::string& name : temporaries) {
        // From ".s1.recovery.x.tmp" this takes "s1": the text between the leading dot and the
        // ending.
        const std::string id = name.substr(1, name.find(ending + ".") - 1);
        const bool claimed = std::any_of(found.begin(), found.end(), [&](const EndedCopy& c) { return c.id == id; });
        // A session claimed above is already locked by this call, so locking it again would fail
        // and look like a running program. Its temporary file is removed under the lock held.
        const int fd = claimed ? -1 : lockRecoverySession(folder, id);
        if (!claimed && fd < 0) continue;
        ::unlink((folder + "/" + name).c_str());
        if (fd >= 0) {
            // Without a copy the lock file serves no purpose and goes too. It is removed before
            // the descriptor is closed, while the lock is still held.
            if (::access(recoveryCopyPath(folder, id).c_str(), F_OK) != 0) ::unlink(recoveryLockPath(folder, id).c_str());
            ::close(fd);
        }
    }
    std::sort(found.begin(), found.end(), [](const EndedCopy& a, const EndedCopy& b) {
        // The id decides between equal times, as the order of readdir is not fixed.
        return a.modified != b.modified ? a.modified < b.modified : a.id < b.id;
    });
    return found;
}

void releaseEndedCopy(EndedCopy& copy, const std::string& folder)
{
    (void)folder;
    if (copy.lockFd >= 0) ::close(copy.lockFd);
    // Makes a second release do nothing, instead of closing a descriptor number that may be in use
    // again. The lock file itself stays in the folder.
    copy.lockFd = -1;
}

void discardEndedCopy(EndedCopy& copy, const std::string& folder)
{
    ::unlink(copy.path.c_str());
    ::unlink(recoveryLockPath(folder, copy.id).c_str());
    // The lock is let go last, so no other program can claim the copy while it is being deleted.
    releaseEndedCopy(copy, folder);
}

bool setEndedCopyAside(EndedCopy& copy, const std::string& folder)
{
    // The new ending is one claimEndedCopies does not look for. An earlier file set aside under
    // the same id is replaced. When the rename fails, copy and lock file stay and the claim is
    // still released, so a later scan finds the copy again.
    const bool moved = ::rename(copy.path.c_str(), recoveryAsidePath(folder, copy.id).c_str()) == 0;
    if (moved) ::unlink(recoveryLockPath(folder, copy.id).c_str());
    releaseEndedCopy(copy, folder);
    return moved;
}
