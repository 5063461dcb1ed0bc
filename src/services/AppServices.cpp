#include "services/AppServices.h"

#include "engine/Trace.h"

namespace bl {

namespace {
// Until the app installs its own: online, and says what it was asked to do.
class QuietServices : public AppServices {
public:
    bool networkReachable() const override { return true; }
    void openUrl(const std::string& address) override { trace("[url] " + address); }
    void quit() override { trace("[app] quit"); }
};

QuietServices g_quiet;
AppServices* g_services = nullptr;
}  // namespace

AppServices& AppServices::current() {
    return g_services ? *g_services : g_quiet;
}
void AppServices::setCurrent(AppServices* services) {
    g_services = services;
}

}  // namespace bl
