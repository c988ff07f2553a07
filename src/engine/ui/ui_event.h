#pragma once
// A list of callbacks an interface element raises (a button's click, a slider's new value).
// Listeners may be added or removed while the event runs: the ones present when Invoke began
// are called, minus any removed meanwhile.
#include <functional>
#include <utility>
#include <vector>

namespace engine::ui {

template <class... Args>
class UiEvent {
  public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        listeners_.push_back({nextId_, std::move(listener)});
        return nextId_++;
    }
    void RemoveListener(int id) {
        for (auto& l : listeners_)
            if (l.id == id)
                l.fn = nullptr;
    }
    void RemoveAllListeners() {
        for (auto& l : listeners_)
            l.fn = nullptr;
    }
    int ListenerCount() const {
        int n = 0;
        for (auto& l : listeners_)
            n += l.fn ? 1 : 0;
        return n;
    }
    void Invoke(Args... args) {
        ++depth_;
        size_t n = listeners_.size();
        for (size_t i = 0; i < n; ++i) {
            auto fn = listeners_[i].fn;  // the listener may remove itself
            if (fn)
                fn(args...);
        }
        if (--depth_ == 0)
            std::erase_if(listeners_, [](const Entry& e) { return !e.fn; });
    }

  private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 1;
    int depth_ = 0;
};

}  // namespace engine::ui
