/*
 * Keeps callbacks in a map keyed by due time and then by a rising sequence number, so a walk from
 * the front meets them in delivery order.
 */
#include "standins/DueCallbacks.h"

#include <vector>

namespace bl {

namespace {
// The clocks add up frame times; 30 frames of 1/60 s must reach 0.5 s.
constexpr double kTolerance = 1e-6;
}  // namespace

void DueCallbacks::add(double due, std::function<void()> fn) {
    pending_.emplace(std::make_pair(due, nextSequence_++), std::move(fn));
}

void DueCallbacks::deliver(double now) {
    const uint64_t limit = nextSequence_;
    std::vector<std::function<void()>> batch;
    for (auto it = pending_.begin(); it != pending_.end() && it->first.first <= now + kTolerance;) {
        if (it->first.second < limit) {
            batch.push_back(std::move(it->second));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // Runs only after the walk is over, since a callback may add to pending_ or clear it.
    for (auto& fn : batch) fn();
}

void DueCallbacks::clear() {
    pending_.clear();
}

}  // namespace bl
