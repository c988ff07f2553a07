#include "game/meta/spin_curve.h"

#include "game/core/record_reader.h"

#include <cmath>

double SpinCurve::Evaluate(double t) const {
    if (keys_.empty())
        return 0;
    if (t <= keys_.front().time)
        return keys_.front().value;
    if (t >= keys_.back().time)
        return keys_.back().value;
    // The tests above leave t strictly between the first and last times, so the search stops at a
    // valid key and i - 1 exists.
    size_t i = 1;
    while (keys_[i].time < t)
        ++i;
    const Key& a = keys_[i - 1];
    const Key& b = keys_[i];
    const double dt = b.time - a.time;
    const double s = (t - a.time) / dt;
    const double s2 = s * s, s3 = s2 * s;
    // Slopes are per unit of time while s runs 0 to 1 within the segment, hence the factor dt.
    // Between keys (0, 0) and (1, 1) with zero slopes, t = 0.25 gives 0.15625 and t = 0.5 gives
    // 0.5.
    return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * dt * a.slope +
           (-2 * s3 + 3 * s2) * b.value + (s3 - s2) * dt * b.slope;
}

SpinCurve SpinCurve::Parse(const nlohmann::json& value, const std::string& path) {
    RecordReader curve(value, path, {"keys"});
    const nlohmann::json& keys = curve.Array("keys");
    const std::string keysPath = curve.Path("keys");
    if (keys.size() < 2)
        throw RecordError{keysPath, "needs at least 2 keys"};
    std::vector<Key> out;
    for (size_t i = 0; i < keys.size(); ++i) {
        RecordReader r(keys[i], RecordReader::Index(keysPath, i), {"time", "value", "slope"});
        Key k{r.Number("time"), r.Number("value"), r.Number("slope")};
        if (!std::isfinite(k.slope) || std::fabs(k.slope) > 1000)
            throw RecordError{r.Path("slope"), "is out of range"};
        // Equal times are refused as well, since Evaluate divides by their difference.
        if (!out.empty() && !(k.time > out.back().time))
            throw RecordError{r.Path("time"), "must come after the key before it"};
        out.push_back(k);
    }
    // Together with the rising order, the two end checks keep all times within 0 to 1. Values
    // between the ends are not limited, so a curve may overshoot.
    if (out.front().time != 0 || out.front().value != 0)
        throw RecordError{RecordReader::Index(keysPath, 0), "must be time 0, value 0"};
    if (out.back().time != 1 || out.back().value != 1)
        throw RecordError{RecordReader::Index(keysPath, out.size() - 1), "must be time 1, value 1"};
    return SpinCurve(std::move(out));
}
