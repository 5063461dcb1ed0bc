#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace bl {

// Persistent 32-bit integers under text keys, kept in a text file of `key = value` lines.
// Reads and writes are in memory on the main thread; a background writer replaces the file
// atomically shortly after a write, so a crash at any moment leaves the old or the new file.
class PreferenceStore {
public:
    // Reads the file; a missing file is an empty store, an unreadable one is kept aside and
    // logged, and a damaged one costs only its damaged lines (kept aside and logged too). An
    // empty path keeps everything in memory only, and so does a path that names anything but a
    // regular file (a directory, a device, a pipe): it is logged and left alone.
    explicit PreferenceStore(std::filesystem::path file);
    ~PreferenceStore();  // flushes and stops the writer
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    int32_t getInt(std::string_view key) const;        // 0 when absent; no lock, no allocation
    void setInt(std::string_view key, int32_t value);  // seen at once; in the file within 100 ms
    bool hasKey(std::string_view key) const;           // whether a value is stored under key
    void flush();  // blocks until the file holds what memory holds (one attempt if writes fail)
    std::vector<std::pair<std::string, int32_t>> entries() const;  // sorted by key
    const std::filesystem::path& file() const { return file_; }    // the file it keeps, or empty

    // The store the game uses; set by the app or the driver at boot (nullptr = none). Without
    // one, current() logs an error once and serves a store kept in memory only.
    static PreferenceStore& current();
    static void setCurrent(PreferenceStore* store);
    static bool hasCurrent();  // whether the app has set one

private:
    struct KeyHash {
        using is_transparent = void;  // lets getInt look a string_view up without a copy
        std::size_t operator()(std::string_view key) const noexcept {
            return std::hash<std::string_view>{}(key);
        }
    };
    using Values = std::unordered_map<std::string, int32_t, KeyHash, std::equal_to<>>;

    void load();
    void refuse(std::string_view what);
    void keepAside(std::string_view problem);
    void keepDamagedAside(std::size_t line, std::string_view what, std::size_t lines);
    std::optional<std::filesystem::path> moveAside();
    bool writeFile();
    void writerLoop();
    void writeSoon(std::chrono::milliseconds delay);  // without a writer thread
    static void writeLater(void* store);

    std::filesystem::path file_;  // empty when memory only; set for good before the writer starts
    // Only the main thread changes values_, under mutex_, so its own reads need no lock and the
    // writer's snapshot is consistent.
    Values values_;

    mutable std::mutex mutex_;  // values_, the counters and stopping_
    std::condition_variable wake_;
    uint64_t changes_ = 0;  // mutations so far
    uint64_t written_ = 0;  // mutations the file holds
    bool stopping_ = false;

    std::mutex writeMutex_;  // one file write at a time; guards the fields below
    bool badFileToMove_ = false;
    bool failing_ = false;

    std::thread writer_;
    long laterWrite_ = 0;  // without a writer thread, in a page: the write waiting on a timer
};

}  // namespace bl
