#include "prefs/PreferenceStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <system_error>

#include "engine/Log.h"
#include "prefs/BrowserStorage.h"

// File format: one `key = value` line per key, sorted by key, each value a decimal 32-bit
// signed integer. Reading splits a line at its first '=' and trims spaces and tabs around key
// and value, so a hand-edited `key=5` reads too; blank lines are skipped.
//
// The reader and the writer hold the same limit: the file as the writer puts it is at most
// 1 MiB. A file that reads within 1 MiB but would grow past it when written back (compact
// `k=1` lines gain their spaces) is a bad file, below, rather than one no change can ever be
// saved to. A UTF-8 byte-order mark at the start (left by some editors) is no part of the first
// key: it is read past and said once at load.
//
// Keys that cannot be written so that they read back the same (empty, longer than 256 bytes,
// holding '=' or a control character such as a newline, or starting or ending with a space)
// are kept in memory only: the first write of such a key logs an error naming it, reads see
// it for the rest of the run, and the file never holds it, so the file always parses. A key
// longer than 256 bytes read from the file is said at load the same way, once.
//
// Only a regular file (or a link to one) is ever read, moved aside or replaced. A path that
// names anything else (a directory, a device, a pipe, a socket) is refused with one error line,
// left as it is, and the store keeps its values in memory for the run. The type is checked
// before opening, and the open never blocks (a pipe with no writer would wait forever).
//
// A file that cannot be read at all is renamed to `<file>.corrupt-<UTC time>[-n]`, never over
// an earlier one, and the store starts empty. A damaged line (a bad value, no '=', a key twice)
// costs only its own value: the store keeps every other line, the file is renamed the same way
// for a person to look at, one error line says so, and the values read are written back to a
// new file at once. If even the rename fails, the bad file is left alone and every write first
// tries the rename again, so nothing is overwritten.

namespace bl {
namespace {

constexpr std::size_t kMaxFileSize = 1024 * 1024;
constexpr std::size_t kMaxKeyLength = 256;
// Lets a burst of writes (one frame's, a purchase's) reach the file as one replace.
constexpr auto kCoalesceDelay = std::chrono::milliseconds(20);
constexpr auto kRetryDelay = std::chrono::seconds(1);
// A build without threads (the browser's) writes on a timer of the page's event loop instead,
// with the same delays; where there is no event loop it writes inside setInt.
#if defined(BL_SINGLE_THREADED)
constexpr bool kWriterThread = false;
#else
constexpr bool kWriterThread = true;
#endif

std::atomic<PreferenceStore*> currentStore{nullptr};
std::atomic<unsigned> temporaryCount{0};

bool isControl(unsigned char c) {
    return c < 0x20 || c == 0x7f;
}
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool storable(std::string_view key) {
    if (key.empty() || key.size() > kMaxKeyLength) return false;
    if (isBlank(key.front()) || isBlank(key.back())) return false;
    for (char c : key) {
        if (c == '=' || isControl(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// For log lines: control bytes shown as \xNN, long texts cut, so the line stays one line.
std::string printable(std::string_view text) {
    constexpr std::size_t kShown = 60;
    std::string out = "'";
    for (std::size_t i = 0; i < text.size() && i < kShown; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (isControl(c)) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += text.size() > kShown ? "'..." : "'";
    return out;
}

std::string errnoText(int error) {
    return std::generic_category().message(error);
}

// The file's text as the writer puts it: sorted `key = value` lines of the keys it can hold.
std::string fileText(std::vector<std::pair<std::string, int32_t>> entries) {
    std::sort(entries.begin(), entries.end());
    std::string text;
    for (const auto& [key, value] : entries) {
        if (!storable(key)) continue;
        text += key;
        text += " = ";
        text += std::to_string(value);
        text += '\n';
    }
    return text;
}

// A line of the file that could not be read, and why.
struct DamagedLine {
    std::size_t number;
    std::string what;
};

// Parses the text into `values`, line by line: a line that cannot be read is listed in
// `damaged` and costs only its own value; for a key that appears twice the first value holds.
// Keys read that no file can keep are listed in `unkept`, with their line numbers.
template <typename Values>
void parse(std::string_view text, Values& values, std::vector<DamagedLine>& damaged,
           std::vector<std::pair<std::size_t, std::string>>& unkept) {
    std::size_t number = 0;
    while (!text.empty()) {
        ++number;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (trim(line).empty()) continue;
        const auto damage = [&](std::string what) { damaged.push_back({number, std::move(what)}); };

        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            damage("no '=' in " + printable(line));
            continue;
        }
        const std::string_view key = trim(line.substr(0, equals));
        const std::string_view valueText = trim(line.substr(equals + 1));
        if (key.empty()) {
            damage("no key before '='");
            continue;
        }
        if (std::any_of(key.begin(), key.end(),
                        [](char c) { return isControl(static_cast<unsigned char>(c)); })) {
            damage("the key " + printable(key) + " holds a control character");
            continue;
        }
        int32_t value = 0;
        const char* first = valueText.data();
        const char* last = first + valueText.size();
        const auto [stop, error] = std::from_chars(first, last, value);
        if (valueText.empty() || error != std::errc{} || stop != last) {
            damage(printable(valueText) + " is not a 32-bit integer");
            continue;
        }
        if (!values.emplace(std::string(key), value).second) {
            damage("the key " + printable(key) + " appears twice");
            continue;
        }
        if (!storable(key)) unkept.emplace_back(number, key);
    }
}

// What a path names, for a refusal: "" for a regular file (links followed) or nothing there.
std::string kindOfNonRegular(const struct stat& info) {
    if (S_ISREG(info.st_mode)) return "";
    if (S_ISDIR(info.st_mode)) return "a directory";
    if (S_ISFIFO(info.st_mode)) return "a pipe";
    if (S_ISCHR(info.st_mode)) return "a character device";
    if (S_ISBLK(info.st_mode)) return "a block device";
    if (S_ISSOCK(info.st_mode)) return "a socket";
    return "something else";
}

std::string kindOfNonRegular(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return "";
    return kindOfNonRegular(info);
}

struct ReadResult {
    bool missing = false;
    std::string refused;                 // what the path names when it is not a regular file
    std::optional<std::string> problem;  // why a regular file cannot be used
};

ReadResult readAll(const std::filesystem::path& file, std::string& text) {
    ReadResult result;
    result.refused = kindOfNonRegular(file);
    if (!result.refused.empty()) return result;
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            result.missing = true;
        } else {
            result.problem = "unreadable (" + errnoText(errno) + ")";
        }
        return result;
    }
    std::optional<std::string>& problem = result.problem;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        problem = "unreadable (" + errnoText(errno) + ")";
    } else if (!S_ISREG(info.st_mode)) {
        // Swapped in after the check above.
        result.refused = kindOfNonRegular(info);
    } else if (static_cast<std::size_t>(info.st_size) > kMaxFileSize) {
        problem = "larger than 1 MiB (" + std::to_string(info.st_size) + " bytes)";
    } else {
        // Read one byte past the limit, in case the file grew after fstat.
        text.resize(kMaxFileSize + 1);
        std::size_t size = 0;
        while (size < text.size()) {
            const ssize_t got = ::read(fd, text.data() + size, text.size() - size);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                problem = "unreadable (" + errnoText(errno) + ")";
                break;
            }
            if (got == 0) break;
            size += static_cast<std::size_t>(got);
        }
        text.resize(size);
        if (!problem && size > kMaxFileSize) problem = "larger than 1 MiB";
    }
    ::close(fd);
    return result;
}

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t put = ::write(fd, data.data(), data.size());
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

// Renames only when `to` does not exist; fails with ENOSYS where the system cannot tell.
int renameNoReplace(const char* from, const char* to) {
#if defined(RENAME_NOREPLACE)
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
#else
    (void)from;
    (void)to;
    errno = ENOSYS;
    return -1;
#endif
}

std::string utcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &parts);
    return stamp;
}

// Writes `text` to a fresh temporary beside `file`, flushes it to disk and renames it over
// `file`; on failure returns what went wrong and leaves `file` as it was.
std::optional<std::string> replaceFile(const std::filesystem::path& file, std::string_view text) {
    const std::filesystem::path directory = file.parent_path();
    if (!directory.empty()) {
        std::error_code error;
        std::filesystem::create_directories(directory, error);
        if (error) return "cannot create the directory (" + error.message() + ")";
    }
    std::filesystem::path temporary = file;
    temporary += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++temporaryCount);

    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return "cannot create " + temporary.string() + " (" + errnoText(errno) + ")";
    std::optional<std::string> problem;
    // The umask may only take bits away; the file must be exactly owner read-write.
    if (::fchmod(fd, 0600) != 0) {
        problem = "cannot set the mode of " + temporary.string() + " (" + errnoText(errno) + ")";
    } else if (!writeAll(fd, text)) {
        problem = "cannot write " + temporary.string() + " (" + errnoText(errno) + ")";
    } else if (::fsync(fd) != 0) {
        problem = "cannot flush " + temporary.string() + " (" + errnoText(errno) + ")";
    }
    if (::close(fd) != 0 && !problem) {
        problem = "cannot close " + temporary.string() + " (" + errnoText(errno) + ")";
    }
    if (!problem) {
        if (const std::string kind = kindOfNonRegular(file); !kind.empty()) {
            problem = file.string() + " is " + kind + " now, which is never replaced";
        }
    }
    if (!problem && std::rename(temporary.c_str(), file.c_str()) != 0) {
        problem = "cannot rename " + temporary.string() + " (" + errnoText(errno) + ")";
    }
    if (problem) {
        ::unlink(temporary.c_str());
        return problem;
    }
    // Makes the rename itself survive a power loss. The new file is already in place, so a
    // directory that cannot be flushed is no failure of this write.
    const int dirFd =
        ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    persistBrowserStorage();
    return std::nullopt;
}

// Temporaries left by a process killed while writing; the file itself is intact.
void removeStaleTemporaries(const std::filesystem::path& file) {
    const std::filesystem::path directory = file.parent_path().empty() ? "." : file.parent_path();
    const std::string prefix = file.filename().string() + ".tmp-";
    std::error_code error;
    std::filesystem::directory_iterator it(directory, error);
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        std::error_code typeError;
        if (it->path().filename().string().starts_with(prefix) &&
            it->symlink_status(typeError).type() == std::filesystem::file_type::regular) {
            std::error_code ignored;
            std::filesystem::remove(it->path(), ignored);
        }
    }
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) {
    if (file_.empty()) return;
    load();
    if (file_.empty()) return;
    if (kWriterThread) {
        writer_ = std::thread([this] { writerLoop(); });
    } else if (changes_ != written_) {
        writeSoon(kCoalesceDelay);
    }
}

PreferenceStore::~PreferenceStore() {
    if (writer_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        writer_.join();
    }
    cancelLater(laterWrite_);
    flush();
    PreferenceStore* self = this;
    currentStore.compare_exchange_strong(self, nullptr);
}

int32_t PreferenceStore::getInt(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

void PreferenceStore::setInt(std::string_view key, int32_t value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return;
    const bool added = it == values_.end();
    {
        std::lock_guard lock(mutex_);
        if (added) {
            it = values_.emplace(std::string(key), value).first;
        } else {
            it->second = value;
        }
        ++changes_;
    }
    wake_.notify_one();
    // Keys are never removed, so this reports each such key once.
    if (added && !file_.empty() && !storable(key)) {
        Log::error("preferences: the key " + printable(key) +
                   " cannot be stored in a file; its value is kept for this run only");
    }
    if (!kWriterThread) writeSoon(kCoalesceDelay);
}

bool PreferenceStore::hasKey(std::string_view key) const {
    return values_.contains(key);
}

void PreferenceStore::flush() {
    if (file_.empty()) return;
    writeFile();
}

std::vector<std::pair<std::string, int32_t>> PreferenceStore::entries() const {
    std::vector<std::pair<std::string, int32_t>> sorted;
    {
        std::lock_guard lock(mutex_);
        sorted.assign(values_.begin(), values_.end());
    }
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

PreferenceStore& PreferenceStore::current() {
    if (PreferenceStore* store = currentStore.load()) return *store;
    static PreferenceStore& memoryOnly = []() -> PreferenceStore& {
        Log::error("preferences: no preference store is set; values are kept for this run only");
        static PreferenceStore store{std::filesystem::path{}};
        return store;
    }();
    return memoryOnly;
}

bool PreferenceStore::hasCurrent() {
    return currentStore.load() != nullptr;
}

void PreferenceStore::setCurrent(PreferenceStore* store) {
    currentStore.store(store);
}

void PreferenceStore::load() {
    if (const std::string kind = kindOfNonRegular(file_); !kind.empty()) return refuse(kind);
    removeStaleTemporaries(file_);
    std::string text;
    ReadResult read = readAll(file_, text);
    if (!read.refused.empty()) return refuse(read.refused);
    if (read.missing) return;
    if (read.problem) return keepAside(*read.problem);
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    const bool byteOrderMark = text.starts_with(kByteOrderMark);
    std::vector<DamagedLine> damaged;
    std::vector<std::pair<std::size_t, std::string>> unkept;
    parse(std::string_view(text).substr(byteOrderMark ? kByteOrderMark.size() : 0), values_,
          damaged, unkept);
    const std::size_t written = fileText({values_.begin(), values_.end()}).size();
    if (written > kMaxFileSize) {
        return keepAside("written back as `key = value` lines it would take " +
                         std::to_string(written) + " bytes, more than the 1 MiB a file may hold");
    }
    if (!damaged.empty())
        keepDamagedAside(damaged.front().number, damaged.front().what, damaged.size());

    const std::string subject = "preferences: " + file_.string();
    if (byteOrderMark) {
        Log::error(subject +
                   " starts with a UTF-8 byte-order mark; it is no part of the first "
                   "key, was read past and is not written back");
    }
    if (!unkept.empty()) {
        const auto& [line, key] = unkept.front();
        std::string more;
        if (unkept.size() > 1) more = " (and " + std::to_string(unkept.size() - 1) + " more)";
        Log::error(subject + " line " + std::to_string(line) + ": the key " + printable(key) +
                   more + " is longer than " + std::to_string(kMaxKeyLength) +
                   " bytes, more than the file can keep; its value is kept for this run only");
    }
}

void PreferenceStore::refuse(std::string_view what) {
    Log::error("preferences: " + file_.string() + " is " + std::string(what) +
               ", not a regular file; it is left alone and the values are kept in memory "
               "for this run only");
    file_.clear();
}

void PreferenceStore::keepAside(std::string_view problem) {
    values_.clear();
    const std::string subject =
        "preferences: bad file " + file_.string() + ": " + std::string(problem);
    if (const auto aside = moveAside()) {
        Log::error(subject + "; kept it as " + aside->string() + " and started empty");
    } else {
        const int error = errno;
        badFileToMove_ = true;
        Log::error(subject + "; it cannot be moved aside (" + errnoText(error) +
                   "), so it stays in place until it can and the store starts empty");
    }
}

void PreferenceStore::keepDamagedAside(std::size_t line, std::string_view what, std::size_t lines) {
    std::string subject = "preferences: damaged file " + file_.string() + ": line " +
                          std::to_string(line) + ": " + std::string(what);
    if (lines > 1) subject += " (and " + std::to_string(lines - 1) + " more damaged lines)";
    const std::string kept = std::to_string(values_.size()) +
                             (values_.size() == 1 ? " value" : " values") + " it could read";
    if (const auto aside = moveAside()) {
        Log::error(subject + "; kept it as " + aside->string() + " and kept the " + kept);
    } else {
        const int error = errno;
        badFileToMove_ = true;
        Log::error(subject + "; it cannot be moved aside (" + errnoText(error) +
                   "), so it stays in place until it can; kept the " + kept);
    }
    // The values read are written back at once: with the damaged file aside they are in no
    // file until then.
    if (!values_.empty()) ++changes_;
}

std::optional<std::filesystem::path> PreferenceStore::moveAside() {
    if (!kindOfNonRegular(file_).empty()) {
        errno = EINVAL;  // only a regular file is ever moved aside
        return std::nullopt;
    }
    const std::string base = file_.string() + ".corrupt-" + utcStamp();
    for (int n = 1; n < 1000; ++n) {
        const std::string aside = n == 1 ? base : base + "-" + std::to_string(n);
        if (renameNoReplace(file_.c_str(), aside.c_str()) == 0) {
            return aside;
        }
        if (errno == EEXIST) continue;
        if (errno != EINVAL && errno != ENOSYS) return std::nullopt;
        // A file system without no-replace renames: check first (we are the only writer here).
        std::error_code error;
        if (std::filesystem::exists(aside, error) || error) continue;
        if (std::rename(file_.c_str(), aside.c_str()) == 0) return aside;
        return std::nullopt;
    }
    errno = EEXIST;
    return std::nullopt;
}

bool PreferenceStore::writeFile() {
    std::lock_guard writeLock(writeMutex_);
    std::vector<std::pair<std::string, int32_t>> snapshot;
    uint64_t change = 0;
    {
        std::lock_guard lock(mutex_);
        if (written_ == changes_) return true;
        change = changes_;
        snapshot.assign(values_.begin(), values_.end());
    }

    std::optional<std::string> problem;
    if (badFileToMove_) {
        if (const auto aside = moveAside()) {
            badFileToMove_ = false;
            Log::info("preferences: kept the unreadable " + file_.string() + " as " +
                      aside->string());
        } else {
            problem = "the unreadable file cannot be moved aside (" + errnoText(errno) + ")";
        }
    }
    if (!problem) {
        const std::string text = fileText(std::move(snapshot));
        // A bigger file would be refused at the next start and all of it kept aside.
        if (text.size() > kMaxFileSize) {
            problem = "the values would take more than 1 MiB";
        } else {
            problem = replaceFile(file_, text);
        }
    }

    if (problem) {
        if (!failing_) {
            failing_ = true;
            Log::error("preferences: cannot write " + file_.string() + ": " + *problem +
                       "; the values are kept in memory and the write is tried again");
        }
        return false;
    }
    if (failing_) {
        failing_ = false;
        Log::info("preferences: " + file_.string() + " written again");
    }
    std::lock_guard lock(mutex_);
    written_ = change;
    return true;
}

void PreferenceStore::writeSoon(std::chrono::milliseconds delay) {
    if (laterWrite_ != 0 || file_.empty()) return;
    laterWrite_ = runLater(&PreferenceStore::writeLater, this, static_cast<double>(delay.count()));
    if (laterWrite_ == 0) flush();
}

void PreferenceStore::writeLater(void* store) {
    auto* self = static_cast<PreferenceStore*>(store);
    self->laterWrite_ = 0;
    if (!self->writeFile()) self->writeSoon(kRetryDelay);
}

void PreferenceStore::writerLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || written_ != changes_; });
        // Stopping: the destructor writes what is left.
        if (wake_.wait_for(lock, kCoalesceDelay, [this] { return stopping_; })) return;
        lock.unlock();
        const bool written = writeFile();
        lock.lock();
        if (!written && wake_.wait_for(lock, kRetryDelay, [this] { return stopping_; })) return;
    }
}

}  // namespace bl
