#include "assembly/HeadlessServices.h"

#include "engine/Trace.h"

namespace bl {

void HeadlessServices::openUrl(const std::string& address) {
    trace("[url] " + address);
}

void HeadlessServices::quit() {
    // A second quit before the driver has ended the run asks for nothing new.
    if (quitRequested_) return;
    quitRequested_ = true;
    trace("[app] quit");
}

}  // namespace bl
