// Names from the data that become file names: each reaches one file of its folder and no other.
#include "engine/PlainName.h"

#include <gtest/gtest.h>

#include <string>

namespace bl {
namespace {

TEST(PlainName, OnlyANameOfItsOwnFolderPasses) {
    for (const char* name : {"Gameplay", "menu_theme", "btn-2", "a.b", "DejaVuSans"})
        EXPECT_TRUE(isPlainName(name)) << name;
    for (const std::string& name :
         {std::string(""), std::string("."), std::string(".."), std::string(".hidden"),
          std::string("a/b"), std::string("a\\b"), std::string("a..b"), std::string("a\0b", 3)})
        EXPECT_FALSE(isPlainName(name)) << name;
}

TEST(PlainName, APathIsPlainNamesJoinedBySlashes) {
    for (const char* path : {"coin", "sfx/coin_pickup", "music/level/one"})
        EXPECT_TRUE(isPlainPath(path)) << path;
    for (const char* path : {"", "/etc/passwd", "sfx/", "sfx//coin", "../x", "sfx/../x", "sfx/.x"})
        EXPECT_FALSE(isPlainPath(path)) << path;
}

}  // namespace
}  // namespace bl
