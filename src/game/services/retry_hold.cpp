/*
 * Keeps a hold as an absolute wall-clock second in a one-number file, which is what lets it
 * outlast the process. Remaining turns it back into seconds from now.
 */
#include "game/services/retry_hold.h"

#include "game/services/http_policy.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <fstream>

namespace QuillfenSDK {

double RetryHold::Remaining() const {
    std::ifstream in(file_);
    double until = 0;
    if (!(in >> until) || !std::isfinite(until))
        return 0.0;
    // A passed time gives 0, and one too far ahead is cut to the policy's maximum.
    return std::clamp(until - static_cast<double>(std::time(nullptr)), 0.0,
                      HttpPolicy::MAX_RETRY_AFTER_SECONDS);
}

void RetryHold::Hold(double seconds) {
    // Written aside and renamed over: a kill mid-write leaves the old hold or none.
    const std::filesystem::path temp = file_.string() + ".tmp";
    {
        // The inner block closes this stream before the rename.
        std::ofstream out(temp, std::ios::trunc);
        out << static_cast<long long>(std::time(nullptr) + static_cast<long long>(seconds)) << '\n';
        if (!out.good())
            return;
    }
    std::error_code ec;
    std::filesystem::rename(temp, file_, ec);
    kept_ = !ec;
}

void RetryHold::Clear() {
    if (!kept_)
        return;
    std::error_code ec;
    std::filesystem::remove(file_, ec);
    kept_ = false;
}

}  // namespace QuillfenSDK
