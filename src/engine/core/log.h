#pragma once
// One log for the whole program, at three levels. Tests can capture lines through AddListener
// to check what a failure path reported.
#include <fmt/format.h>

#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Info, Warn, Error };

class Log {
  public:
    using Listener = std::function<void(LogLevel, const std::string&)>;

    static void Write(LogLevel level, const std::string& line);
    template <class... A>
    static void Info(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Warn(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Warn, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Error(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
    }

    // Returns an id for RemoveListener. Listeners run after the line is written.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);
    // Lines below this level are dropped (tools run quiet at Warn).
    static void SetMinLevel(LogLevel level);
};

}  // namespace engine
