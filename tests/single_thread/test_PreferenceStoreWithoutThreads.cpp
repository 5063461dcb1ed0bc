#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "prefs/PreferenceStore.h"

namespace bl {
namespace {

namespace fs = std::filesystem;

std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Without a writer thread (the browser build), the file is replaced inside setInt itself.
TEST(PreferenceStoreWithoutThreadsTest, FileHoldsEveryWriteWhenSetIntReturns) {
    const fs::path dir =
        fs::temp_directory_path() / ("bl-prefs-sync-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const fs::path file = dir / "prefs.txt";
    {
        PreferenceStore store(file);
        store.setInt("money", 5);
        EXPECT_EQ(readText(file), "money = 5\n");
        store.setInt("level", -2);
        EXPECT_EQ(readText(file), "level = -2\nmoney = 5\n");
        // Only the file itself: no temporary is left beside it.
        int entries = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir)) ++entries;
        EXPECT_EQ(entries, 1);
    }
    PreferenceStore again(file);
    EXPECT_EQ(again.getInt("money"), 5);
    EXPECT_EQ(again.getInt("level"), -2);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace bl
