#pragma once
// View and scene templates: builder functions registered under a path ("Popups/ToolView").
// Building an unknown path is reported in one error line and yields an empty R, so a caller
// holding a handle or pointer type sees "none".
#include <algorithm>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace engine {

template <class R>
class TemplateRegistry {
  public:
    using Builder = std::function<R()>;

    // Registering a path again replaces its builder.
    void Register(const std::string& path, Builder builder) {
        builders_[path] = std::move(builder);
    }
    void Unregister(const std::string& path) { builders_.erase(path); }
    void Clear() { builders_.clear(); }

    bool Has(const std::string& path) const {
        auto it = builders_.find(path);
        return it != builders_.end() && it->second;
    }

    // The registered paths starting with prefix, sorted (a gallery walks every view).
    std::vector<std::string> Paths(const std::string& prefix = "") const {
        std::vector<std::string> out;
        for (const auto& [path, builder] : builders_)
            if (builder && path.compare(0, prefix.size(), prefix) == 0)
                out.push_back(path);
        std::sort(out.begin(), out.end());
        return out;
    }

    R Build(const std::string& path) const {
        auto it = builders_.find(path);
        if (it == builders_.end() || !it->second) {
            Log::Error("Template '{}' is not registered", path);
            return R{};
        }
        return it->second();
    }

  private:
    std::unordered_map<std::string, Builder> builders_;
};

}  // namespace engine
