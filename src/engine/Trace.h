#pragma once

#include <functional>
#include <string_view>

namespace bl {

// Lines that the stand-in packages and the platform print about what they were asked to do
// ("[ads] init", "[scene] Mainmenu", "[url] ..."): on standard output, in order with the log.
void trace(std::string_view line);
void setTraceSink(std::function<void(std::string_view)> sink);

}  // namespace bl
