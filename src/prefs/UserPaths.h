#pragma once

#include <filesystem>
#include <string>

namespace bl {

// Where the desktop build keeps its files, after the XDG base directory rules. Each is empty
// when neither the XDG variable nor a home folder can be found.
namespace UserPaths {
// $XDG_CONFIG_HOME/bluelight, else ~/.config/bluelight.
std::filesystem::path configFolder();
// $XDG_DATA_HOME/bluelight, else ~/.local/share/bluelight.
std::filesystem::path dataFolder();
// The preference file: configFolder()/preferences.txt.
std::filesystem::path preferencesFile();
// Where crash reports go: dataFolder()/crashes.
std::filesystem::path crashReportFolder();
// Makes `folder` and any missing parents, each new one readable by the user only (0700);
// folders that exist are left as they are. False, with what went wrong in `error`, on failure.
bool makePrivateFolder(const std::filesystem::path& folder, std::string& error);
}  // namespace UserPaths

}  // namespace bl
