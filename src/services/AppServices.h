#pragma once

#include <string>

namespace bl {

// What the game asks of the device beyond the engine.
class AppServices {
public:
    virtual ~AppServices() = default;
    virtual bool networkReachable() const = 0;
    // Opens a web address with the system's handler (no shell).
    virtual void openUrl(const std::string& address) = 0;
    // Ends the app as when the player closes it.
    virtual void quit() = 0;

    // The services of this run; a quiet default (online, prints [url] / [app] lines) until the
    // app installs its own.
    static AppServices& current();
    static void setCurrent(AppServices* services);
};

}  // namespace bl
