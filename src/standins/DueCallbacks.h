#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

namespace bl {

// The answers of the stand-in SDKs, waiting for their time: delivered at the start of a frame
// in the order they became due, ties in the order they were queued.
class DueCallbacks {
public:
    void add(double due, std::function<void()> fn);
    // Runs what is due at `now`; what the callbacks queue waits for the next frame.
    void deliver(double now);
    void clear();
    bool empty() const { return pending_.empty(); }

private:
    std::map<std::pair<double, uint64_t>, std::function<void()>> pending_;
    uint64_t nextSequence_ = 0;
};

}  // namespace bl
