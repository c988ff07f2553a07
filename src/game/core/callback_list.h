#pragma once
// A list of callbacks run in the order they were added. A subscriber is identified by the pair
// (object, method), so a listener that adds itself when enabled removes exactly that entry when
// disabled:
//
//     EventManager::OnReset.Add(this, &BoardingSlot::Reset);
//     EventManager::OnReset.Remove(this, &BoardingSlot::Reset);
//
// Callbacks may add and remove subscribers while the list runs: an entry added during a run
// waits for the next run, and an entry removed before its turn does not run (its object may be
// on its way out).
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <vector>

template <class... Args>
class CallbackList {
  public:
    // The method may be declared on a base of the object's class.
    template <class T, class C>
    void Add(T* object, void (C::*method)(Args...)) {
        C* self = object;
        Push(object, KeyOf(method), [self, method](Args... args) { (self->*method)(args...); });
    }
    template <class T, class C>
    void Add(const T* object, void (C::*method)(Args...) const) {
        const C* self = object;
        Push(object, KeyOf(method), [self, method](Args... args) { (self->*method)(args...); });
    }
    // For callbacks that are not methods: `tag` tells apart the callbacks of one owner.
    void Add(const void* owner, int tag, std::function<void(Args...)> callback) {
        Push(owner, KeyOf(tag), std::move(callback));
    }

    // Removes the latest entry added with the same pair; nothing when there is none.
    template <class T, class C>
    void Remove(T* object, void (C::*method)(Args...)) {
        Pull(object, KeyOf(method));
    }
    template <class T, class C>
    void Remove(const T* object, void (C::*method)(Args...) const) {
        Pull(object, KeyOf(method));
    }
    void Remove(const void* owner, int tag) { Pull(owner, KeyOf(tag)); }

    // Runs every entry present when the call starts, in the order they were added.
    void Invoke(Args... args) {
        ++running_;
        struct Done {
            CallbackList* list;
            ~Done() {
                if (--list->running_ == 0)
                    list->Compact();
            }
        } done{this};
        // Entries are boxed so one added mid-run cannot move the callback that is running.
        const size_t count = entries_.size();
        for (size_t i = 0; i < count; ++i) {
            Entry* entry = entries_[i].get();
            if (entry->live)
                entry->callback(args...);
        }
    }

    void Clear() {
        for (auto& entry : entries_)
            entry->live = false;
        if (running_ == 0)
            entries_.clear();
    }
    bool Empty() const { return Count() == 0; }
    size_t Count() const {
        size_t n = 0;
        for (auto& entry : entries_)
            n += entry->live ? 1 : 0;
        return n;
    }

  private:
    // Which method (or tag): its type and its bits. Pointers to members of one type compare
    // equal exactly when their bits do.
    struct Key {
        std::type_index type = typeid(void);
        std::array<unsigned char, 32> bits{};
        bool operator==(const Key& other) const { return type == other.type && bits == other.bits; }
    };
    struct Entry {
        const void* owner;
        Key key;
        std::function<void(Args...)> callback;
        bool live = true;
    };

    template <class M>
    static Key KeyOf(M method) {
        static_assert(sizeof(M) <= sizeof(Key::bits));
        Key key;
        key.type = typeid(M);
        std::memcpy(key.bits.data(), &method, sizeof(M));
        return key;
    }

    void Push(const void* owner, Key key, std::function<void(Args...)> callback) {
        entries_.push_back(std::make_unique<Entry>(Entry{owner, key, std::move(callback)}));
    }
    void Pull(const void* owner, const Key& key) {
        for (size_t i = entries_.size(); i-- > 0;) {
            Entry& entry = *entries_[i];
            if (!entry.live || entry.owner != owner || !(entry.key == key))
                continue;
            entry.live = false;
            if (running_ == 0)
                entries_.erase(entries_.begin() + i);
            return;
        }
    }
    void Compact() {
        std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return !e->live; });
    }

    std::vector<std::unique_ptr<Entry>> entries_;
    int running_ = 0;
};
