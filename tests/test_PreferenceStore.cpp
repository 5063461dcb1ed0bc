#include "prefs/PreferenceStore.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <random>
#include <string>
#include <thread>

#include "engine/Log.h"

namespace bl {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a missing file looks like an empty
// one. Polling conditions rely on this: they can call it before the writer has created the file.
std::string readText(const fs::path& file) {
    std::string text;
    if (std::FILE* in = std::fopen(file.c_str(), "rb")) {
        char buffer[4096];
        while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, in))
            text.append(buffer, got);
        std::fclose(in);
    }
    return text;
}

// The temporary stream is closed at the end of the statement, so the text has been handed to the
// system before a store opens the file. A failed open goes unreported here.
void writeText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// Waits for something the background writer does; the deadline only stops a broken build.
template <typename Condition>
bool eventually(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        // Checked only after the condition has failed, so the condition is tried at least once.
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        // Process id plus test name keeps test processes running at the same time apart. An id can
        // be reused, so leftovers under the same name are removed before the directory is made.
        dir_ = fs::temp_directory_path() /
               ("bl-prefs-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        file_ = dir_ / "prefs.txt";
        // Holds the directory path, which makes the line unique to this test within the shared
        // log.
        marker_ = "preference test start " + dir_.string();
        Log::info(marker_);
    }
    void TearDown() override {
        // The overload taking an error code reports failure through it, so a failed cleanup does
        // not throw out of TearDown.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // Log lines written since this test began.
    std::vector<std::string> logSinceStart() const {
        std::vector<std::string> lines = Log::recent(256);
        // Searches from the back for the latest marker. The base of a reverse iterator is the
        // element after it, so the marker itself is left out. If the marker has dropped out of the
        // 256 lines asked for, the result is all of them.
        const auto start = std::find(lines.rbegin(), lines.rend(), "[info] " + marker_);
        return {start.base(), lines.end()};
    }
    // Counts lines, not occurrences: a line naming the text twice adds one.
    int errorsMentioning(const std::string& text) const {
        int count = 0;
        for (const std::string& line : logSinceStart()) {
            if (line.starts_with("[error] ") && line.find(text) != std::string::npos) ++count;
        }
        return count;
    }
    std::vector<fs::path> keptAside() const {
        std::vector<fs::path> kept;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            if (entry.path().filename().string().starts_with("prefs.txt.corrupt-")) {
                kept.push_back(entry.path());
            }
        }
        return kept;
    }

    fs::path dir_;
    fs::path file_;
    std::string marker_;
};

TEST_F(PreferenceStoreTest, ValuesAreSeenAtOnceAndSurviveAReopen) {
    {
        PreferenceStore store(file_);
        EXPECT_EQ(store.getInt("money"), 0);
        // Reading an absent key gives 0 but must not create it; the key "zero" below is the
        // opposite case, a stored 0 that does exist.
        EXPECT_FALSE(store.hasKey("money"));

        store.setInt("money", 500);
        EXPECT_EQ(store.getInt("money"), 500);
        store.setInt("money", -100);
        store.setInt("low", INT32_MIN);
        store.setInt("high", INT32_MAX);
        store.setInt("zero", 0);
        EXPECT_EQ(store.getInt("money"), -100);
        EXPECT_TRUE(store.hasKey("zero"));
    }
    // No flush was called: once the store is destroyed, the pending values must be in the file,
    // sorted by key whatever order they were set in.
    EXPECT_EQ(readText(file_), "high = 2147483647\nlow = -2147483648\nmoney = -100\nzero = 0\n");

    PreferenceStore reopened(file_);
    using Entries = std::vector<std::pair<std::string, int32_t>>;
    EXPECT_EQ(reopened.entries(),
              (Entries{{"high", INT32_MAX}, {"low", INT32_MIN}, {"money", -100}, {"zero", 0}}));
    EXPECT_TRUE(keptAside().empty());
}

// The store stays alive and unflushed during the wait, so neither destruction nor a flush can
// account for the write. The whole text is polled for, because a write falling between the two
// sets would hold only the first key.
TEST_F(PreferenceStoreTest, BackgroundWriterReachesTheFileWithoutAFlush) {
    PreferenceStore store(file_);
    store.setInt("GamePlayFirstTime", 1);
    store.setInt("money", 5);
    EXPECT_TRUE(
        eventually([&] { return readText(file_) == "GamePlayFirstTime = 1\nmoney = 5\n"; }));
}

TEST_F(PreferenceStoreTest, FileIsReadableByItsOwnerOnly) {
    writeText(file_, "money = 1\n");
    // Starts from 0777, so the 0600 below cannot be left over from the existing file's mode.
    fs::permissions(file_, fs::perms::all);
    PreferenceStore store(file_);
    store.setInt("money", 2);
    store.flush();
    struct stat info {};
    ASSERT_EQ(::stat(file_.c_str(), &info), 0);
    // The mask 07777 also covers the set-id and sticky bits, which must be clear too.
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

TEST_F(PreferenceStoreTest, ReadsAHandEditedFile) {
    // Covers a Windows line ending, a blank line, spaces around key and value, no spaces around
    // '=', and a last line without a newline.
    writeText(file_, "money=5\r\n\n  gamesound =  1 \nMobileControl = -3");
    PreferenceStore store(file_);
    EXPECT_EQ(store.getInt("money"), 5);
    EXPECT_EQ(store.getInt("gamesound"), 1);
    EXPECT_EQ(store.getInt("MobileControl"), -3);
    EXPECT_TRUE(keptAside().empty());
    EXPECT_EQ(errorsMentioning("prefs.txt"), 0);
}

TEST_F(PreferenceStoreTest, FileTooBigIsKeptAsideAndTheStoreStartsEmpty) {
    std::string huge;
    while (huge.size() <= 1024 * 1024) huge += "money = 1\n";
    // 900 kB as read, 1.1 MB as the store would write it back.
    std::string compact;
    for (int i = 0; i < 100000; ++i) compact += "k" + std::to_string(100000 + i).substr(1) + "=1\n";
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"huge file", huge},
        {"too big to write back", compact},
    };
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        writeText(file_, bad.text);
        {
            PreferenceStore store(file_);
            EXPECT_TRUE(store.entries().empty());
            EXPECT_EQ(errorsMentioning(file_.string()), 1);

            const std::vector<fs::path> kept = keptAside();
            ASSERT_EQ(kept.size(), 1u);
            EXPECT_EQ(readText(kept[0]), bad.text);
            EXPECT_FALSE(fs::exists(file_));

            store.setInt("money", 7);
            store.flush();
        }
        PreferenceStore reopened(file_);
        EXPECT_EQ(reopened.getInt("money"), 7);
        EXPECT_EQ(keptAside().size(), 1u);
        Log::info(marker_);  // count the next case's error lines afresh
    }
}

// A damaged line costs only its own value: every other line is kept, the damaged file is set
// aside for a person to look at, one error line names the first fault, and the values read are
// in a new file at once, before the game writes anything.
TEST_F(PreferenceStoreTest, DamagedLineCostsOnlyItsValue) {
    const struct {
        const char* name;
        std::string line;
        int32_t money;  // what a key written twice reads as
    } cases[] = {
        {"garbage bytes", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe\n", 19), 0},
        {"value above 32 bits", "money = 2147483648\n", 0},
        {"value below 32 bits", "money = -2147483649\n", 0},
        {"value not a number", "money = five\n", 0},
        {"fraction", "money = 1.5\n", 0},
        {"missing '='", "money 5\n", 0},
        {"missing value", "money =\n", 0},
        {"missing key", " = 5\n", 0},
        {"control character in key", "mon\x01ey = 5\n", 0},
        {"same key twice", "money = 1\nmoney = 2\n", 1},
    };
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        const std::string text = "UnlockLevelGamePLay = 3\n" + bad.line + "gamesound = 1\n";
        writeText(file_, text);
        {
            PreferenceStore store(file_);
            EXPECT_EQ(store.getInt("UnlockLevelGamePLay"), 3);
            EXPECT_EQ(store.getInt("gamesound"), 1);
            EXPECT_EQ(store.getInt("money"), bad.money);
            EXPECT_EQ(errorsMentioning("damaged file " + file_.string() + ": line "), 1);
            EXPECT_EQ(errorsMentioning(file_.string()), 1);

            const std::vector<fs::path> kept = keptAside();
            ASSERT_EQ(kept.size(), 1u);
            EXPECT_EQ(readText(kept[0]), text);
            // Written back without a change of the game's.
            EXPECT_TRUE(eventually([&] { return fs::exists(file_); }));
        }
        PreferenceStore reopened(file_);
        EXPECT_EQ(reopened.getInt("UnlockLevelGamePLay"), 3);
        EXPECT_EQ(reopened.getInt("gamesound"), 1);
        EXPECT_EQ(keptAside().size(), 1u);
        Log::info(marker_);  // count the next case's error lines afresh
    }
}

// One error line however many lines are damaged; it counts the rest.
TEST_F(PreferenceStoreTest, ManyDamagedLinesAreSaidOnce) {
    writeText(file_, "a = x\nmoney = 40\nb\nc = 1e3\n");
    PreferenceStore store(file_);
    EXPECT_EQ(store.entries(), (std::vector<std::pair<std::string, int32_t>>{{"money", 40}}));
    EXPECT_EQ(errorsMentioning("line 1: 'x' is not a 32-bit integer (and 2 more damaged lines)"
                               "; kept it as "),
              1);
    EXPECT_EQ(errorsMentioning("and kept the 1 value it could read"), 1);
}

// A path that names a directory, a pipe or a device is never opened in a way that blocks, never
// moved aside and never replaced: the run goes on with its values in memory.
TEST_F(PreferenceStoreTest, WhatIsNotARegularFileIsLeftAlone) {
    const fs::path directory = dir_ / "folder";
    const fs::path pipe = dir_ / "pipe";
    const fs::path device = dir_ / "device";
    fs::create_directories(directory);
    writeText(directory / "inside.txt", "kept");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    fs::create_symlink("/dev/null", device);
    // Lists names relative to the test directory, sorted because directory iteration has no fixed
    // order. Links are listed but not followed.
    const auto listing = [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(dir_))
            names.push_back(entry.path().lexically_relative(dir_).string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> before = listing();

    for (const fs::path& path : {directory, pipe, device}) {
        SCOPED_TRACE(path.filename().string());
        // Opening a pipe for reading can block until a writer appears, so it happens on another
        // thread where the wait can time out.
        auto opening =
            std::async(std::launch::async, [&] { return std::make_unique<PreferenceStore>(path); });
        int writeEnd = -1;
        if (opening.wait_for(std::chrono::seconds(3)) != std::future_status::ready) {
            ADD_FAILURE() << "blocked while opening";
            // A non-blocking open for writing succeeds only if a reader has the pipe open, and it
            // releases a reader stuck in open. Without it, the get() below would wait forever.
            writeEnd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);  // lets the test go on
        }
        std::unique_ptr<PreferenceStore> store = opening.get();
        if (writeEnd >= 0) ::close(writeEnd);
        EXPECT_TRUE(store->file().empty());
        EXPECT_EQ(errorsMentioning(path.string() + " is "), 1);
        store->setInt("money", 5);
        store->flush();
        EXPECT_EQ(store->getInt("money"), 5);
        // Destroyed before the listing is compared, so a write made on destruction would be caught
        // as well.
        store.reset();
        EXPECT_EQ(listing(), before);
        Log::info(marker_);  // count the next case's error lines afresh
    }
    EXPECT_TRUE(fs::is_directory(directory));
    EXPECT_EQ(readText(directory / "inside.txt"), "kept");
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_EQ(fs::read_symlink(device), "/dev/null");
}

TEST_F(PreferenceStoreTest, AWriteNeverReplacesWhatIsNotARegularFile) {
    PreferenceStore store(file_);
    store.setInt("money", 1);
    store.flush();
    // Swaps the file for a pipe under a running store, so the check made at opening is not enough:
    // the write itself has to look again.
    fs::remove(file_);
    ASSERT_EQ(::mkfifo(file_.c_str(), 0600), 0);
    store.setInt("money", 2);
    store.flush();
    EXPECT_TRUE(fs::is_fifo(file_));
    EXPECT_EQ(errorsMentioning(file_.string() + " is a pipe now"), 1);
    EXPECT_EQ(store.getInt("money"), 2);
    fs::remove(file_);
}

// Both files are set aside in quick succession, so their kept names must differ or the second
// would overwrite the first.
TEST_F(PreferenceStoreTest, EveryBadFileKeptAsideIsKept) {
    writeText(file_, "first bad file\n");
    { PreferenceStore store(file_); }
    writeText(file_, "second bad file\n");
    { PreferenceStore store(file_); }

    std::vector<std::string> texts;
    for (const fs::path& kept : keptAside()) texts.push_back(readText(kept));
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"first bad file\n", "second bad file\n"}));
}

TEST_F(PreferenceStoreTest, KeysThatCannotBeWrittenStayInMemoryOnly) {
    const std::string oddKeys[] = {"two\nlines", "a = b",    "",
                                   " padded",    "tab\tkey", std::string(300, 'k')};
    {
        PreferenceStore store(file_);
        store.setInt("money", 3);
        for (const std::string& key : oddKeys) store.setInt(key, 9);
        for (const std::string& key : oddKeys) EXPECT_EQ(store.getInt(key), 9);
        store.setInt("two\nlines", 10);  // reported once per key
        // Six odd keys and seven sets: the second set of the key with a newline adds no line.
        EXPECT_EQ(errorsMentioning("cannot be stored"), 6);
        store.flush();
    }
    EXPECT_EQ(readText(file_), "money = 3\n");
    PreferenceStore reopened(file_);
    EXPECT_EQ(reopened.entries().size(), 1u);
    EXPECT_TRUE(keptAside().empty());
}

// Whatever the store reads but cannot keep in the file is said once, at load.
TEST_F(PreferenceStoreTest, WhatTheFileCannotKeepIsSaidAtLoad) {
    const std::string longKey(300, 'k');
    // Two keys over the 256-byte limit, of 300 and 301 bytes, share one message, which names the
    // first by its line and counts the other as "1 more".
    writeText(file_, "\xEF\xBB\xBFmoney = 5\n" + longKey + " = 1\n" + longKey + "2 = 2\n");
    {
        PreferenceStore store(file_);
        EXPECT_EQ(store.getInt("money"), 5);
        EXPECT_EQ(store.getInt(longKey), 1);
        EXPECT_EQ(errorsMentioning("byte-order mark"), 1);
        EXPECT_EQ(errorsMentioning("line 2: the key 'kkk"), 1);
        EXPECT_EQ(errorsMentioning("(and 1 more) is longer than 256 bytes"), 1);
        store.setInt(longKey, 3);  // said already
        store.setInt("gamesound", 1);
        store.flush();
    }
    // Both long keys begin with these 40 characters, so a count of one also shows that setting the
    // key again stayed silent.
    EXPECT_EQ(errorsMentioning(longKey.substr(0, 40)), 1);
    EXPECT_EQ(readText(file_), "gamesound = 1\nmoney = 5\n");
    EXPECT_TRUE(keptAside().empty());
}

// The largest file the writer writes is one the reader takes back whole.
TEST_F(PreferenceStoreTest, WriterAndReaderHoldTheSameLimit) {
    const auto key = [](int i) { return "key" + std::to_string(1000000 + i); };
    // Adding to 1000000 keeps the number at seven digits, so each line takes 15 bytes. 1,048,576 /
    // 15 gives 69,905 lines, or 1,048,575 bytes; one more line would exceed the limit.
    constexpr int kFits = 1024 * 1024 / std::char_traits<char>::length("key1000000 = 1\n");
    {
        PreferenceStore store(file_);
        for (int i = 0; i < kFits; ++i) store.setInt(key(i), 1);
        store.flush();
    }
    EXPECT_EQ(PreferenceStore(file_).entries().size(), std::size_t{kFits});
    {
        PreferenceStore store(file_);
        store.setInt(key(kFits), 1);  // one line more than a file may hold
        store.flush();
        EXPECT_EQ(errorsMentioning("would take more than 1 MiB"), 1);
    }
    // The refused write must leave the earlier full file in place, not a shortened one.
    EXPECT_EQ(PreferenceStore(file_).entries().size(), std::size_t{kFits});
    EXPECT_TRUE(keptAside().empty());
}

TEST_F(PreferenceStoreTest, FailedWriteIsLoggedOnceAndRetried) {
    // A file in place of the directory fails the write even for root.
    const fs::path directory = dir_ / "sub";
    const fs::path file = directory / "prefs.txt";
    // The directory does not exist yet; the first write has to create it.
    PreferenceStore store(file);
    store.setInt("money", 1);
    store.flush();
    ASSERT_EQ(readText(file), "money = 1\n");

    fs::remove_all(directory);
    writeText(directory, "not a directory");
    store.setInt("money", 2);
    store.flush();
    store.setInt("money", 3);
    store.flush();
    EXPECT_EQ(store.getInt("money"), 3);
    // Long enough for the background writer to fail too, so the retry below is its own.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(errorsMentioning("cannot write " + file.string()), 1);

    // Nothing is set or flushed after this, so the file can only appear through the writer's own
    // retry, and it must hold the latest value, 3.
    fs::remove(directory);
    EXPECT_TRUE(eventually([&] { return readText(file) == "money = 3\n"; }));
    // The writer says so right after the rename: wait for the line too.
    const std::string again = "[info] preferences: " + file.string() + " written again";
    EXPECT_TRUE(eventually([&] {
        const std::vector<std::string> lines = logSinceStart();
        return std::find(lines.begin(), lines.end(), again) != lines.end();
    }));
}

TEST_F(PreferenceStoreTest, CurrentIsTheStoreSetUntilItIsDestroyed) {
    {
        PreferenceStore store(file_);
        // Not cleared before the store goes out of scope: its destruction must withdraw it, or
        // current() would return a dangling reference.
        PreferenceStore::setCurrent(&store);
        PreferenceStore::current().setInt("money", 4);
        EXPECT_EQ(store.getInt("money"), 4);
    }
    // Without a store the game still runs, on values kept for the run only.
    PreferenceStore& fallback = PreferenceStore::current();
    EXPECT_TRUE(fallback.file().empty());
    fallback.setInt("money", 6);
    EXPECT_EQ(fallback.getInt("money"), 6);
}

// The child writes increasing values until it is killed, telling `ready` after its first
// write; it never returns into the test.
[[noreturn]] void writeUntilKilled(const fs::path& file, int padKeys, int ready) {
    ::alarm(20);  // a parent that died does not leave it running
    try {
        PreferenceStore store(file);
        // Continues from the value on disk, so the counter keeps rising from one killed child to
        // the next.
        int32_t value = store.getInt("counter");
        std::vector<std::string> pads;
        for (int i = 0; i < padKeys; ++i) pads.push_back("pad" + std::to_string(i));
        for (bool first = true;; first = false) {
            ++value;
            for (const std::string& pad : pads) store.setInt(pad, value);
            store.setInt("counter", value);
            store.flush();
            // Sent only after the flush, so the parent never kills a child before one complete
            // write.
            if (first && ::write(ready, "!", 1) != 1) break;
        }
    } catch (...) {
    }
    ::_exit(1);
}

TEST_F(PreferenceStoreTest, KillingAWriterNeverLeavesATornFile) {
    constexpr int kKills = 300;
    constexpr int kPadKeys = 100;  // a file of a kilobyte or two, so a write takes a while
    // A fixed seed repeats the same sequence of delays on each run, though where a kill lands
    // still depends on timing.
    std::mt19937 random(20240601);
    // About three writes of the child after its first, so kills land all over a write.
    std::uniform_int_distribution<int> delayMicroseconds(0, 3000);
    int32_t lastSeen = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) writeUntilKilled(file_, kPadKeys, ready[1]);
        ::close(ready[1]);
        char signal = 0;
        // With the parent's write end closed, a child that exits early makes this read return 0,
        // failing the test instead of hanging it.
        ASSERT_EQ(::read(ready[0], &signal, 1), 1) << "kill " << kill;
        ::close(ready[0]);

        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Tells the intended kill from the child's alarm or its own exit with status 1.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "kill " << kill;

        // Destroyed at the end of each pass, before the next fork, which copies only the calling
        // thread and would leave a live store's writer thread behind.
        PreferenceStore store(file_);
        ASSERT_TRUE(keptAside().empty()) << "kill " << kill;
        const int32_t counter = store.getInt("counter");
        ASSERT_GE(counter, lastSeen) << "kill " << kill;
        if (counter > 0) {
            // Pads are written before the counter, so each holds the counter or one more.
            ASSERT_EQ(store.entries().size(), kPadKeys + 1u) << "kill " << kill;
            for (const auto& [key, value] : store.entries()) {
                // If the writer saves while the child moves from 7 to 8, pads already set hold 8
                // and the others 7, with the counter still 7. A wider gap would mean a mix of
                // different writes.
                ASSERT_TRUE(value == counter || value == counter + 1) << key << " kill " << kill;
            }
        }
        lastSeen = counter;
    }
    // Without this, a run in which no counter was ever saved would pass the checks above.
    EXPECT_GT(lastSeen, 0);
    EXPECT_EQ(errorsMentioning(file_.string()), 0);
}

}  // namespace
}  // namespace bl
