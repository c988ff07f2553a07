#pragma once
// A collector's "not before" (its Retry-After) kept in a small file beside the event store, so a
// relaunch does not post again before the time it asked for. The time is bounded like every
// Retry-After (HttpPolicy), so a damaged or hand-edited file holds sending for a day at most.
#include <filesystem>

namespace QuillfenSDK {

class RetryHold {
  public:
    explicit RetryHold(std::filesystem::path file) : file_(std::move(file)) {}
    // Seconds left of a hold kept from before (0 when none, or it has passed).
    double Remaining() const;
    void Hold(double seconds);
    void Clear();

  private:
    std::filesystem::path file_;
    bool kept_ = true;  // a file may be there until Clear found none
};

}  // namespace QuillfenSDK
