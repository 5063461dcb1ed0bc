/*
 * Works out where the desktop build keeps its files, from the environment and the user database,
 * and makes folders on request. The path functions build on each other: a base folder first, then
 * the game's own folder in it, then a file or subfolder name. An empty path means that no base was
 * found and is handed up as it is. Nothing is created on disk before makePrivateFolder is called.
 */
#include "prefs/UserPaths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace bl::UserPaths {
namespace {

namespace fs = std::filesystem;

fs::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // The strings of entry lie in buffer, so pw_dir must be copied into the returned path before
    // buffer goes.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && found->pw_dir[0] == '/')
        return found->pw_dir;
    return {};
}

// The XDG rules: a variable that is unset, empty or relative is ignored.
fs::path baseFolder(const char* variable, const fs::path& underHome) {
    if (const char* value = std::getenv(variable); value && value[0] == '/') return value;
    fs::path home = homeFolder();
    return home.empty() ? fs::path{} : home / underHome;
}

}  // namespace

fs::path configFolder() {
    fs::path base = baseFolder("XDG_CONFIG_HOME", ".config");
    // Appending to an empty base would give the relative path "bluelight", inside whatever folder
    // the program runs in.
    return base.empty() ? base : base / "bluelight";
}

fs::path dataFolder() {
    fs::path base = baseFolder("XDG_DATA_HOME", fs::path(".local") / "share");
    return base.empty() ? base : base / "bluelight";
}

fs::path preferencesFile() {
    fs::path folder = configFolder();
    return folder.empty() ? folder : folder / "preferences.txt";
}

fs::path crashReportFolder() {
    fs::path folder = dataFolder();
    return folder.empty() ? folder : folder / "crashes";
}

bool makePrivateFolder(const fs::path& folder, std::string& error) {
    if (folder.empty()) {
        error = "no folder given";
        return false;
    }
    fs::path partial;
    // For /a/b this tries /, /a and /a/b in turn.
    for (const fs::path& part : folder.lexically_normal()) {
        if (part.empty()) continue;  // the empty last element of a path ending in '/'
        partial /= part;
        if (::mkdir(partial.c_str(), 0700) == 0 || errno == EEXIST) continue;
        error = "can't make " + partial.string() + ": " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    // mkdir says EEXIST of a plain file too, so the result is checked to be a folder.
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        error = folder.string() + " is not a folder";
        return false;
    }
    return true;
}

}  // namespace bl::UserPaths
