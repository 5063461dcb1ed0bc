#pragma once

#include <string>

#include "services/AppServices.h"

namespace bl {

// The device as the headless driver plays it: a network switch the script flips, web
// addresses printed instead of opened, and a quit that the driver carries out between
// commands (never in the middle of the frame or tap that asked for it).
class HeadlessServices : public AppServices {
public:
    bool networkReachable() const override { return online_; }
    void openUrl(const std::string& address) override;
    void quit() override;

    void setNetwork(bool online) { online_ = online; }
    bool quitRequested() const { return quitRequested_; }
    void clearQuit() { quitRequested_ = false; }

private:
    bool online_ = true;
    bool quitRequested_ = false;
};

}  // namespace bl
