#pragma once
// Base of the services package's managers. Unlike the game's managers these are made on demand:
// the first Instance() call with no such object in the scene creates one, named after the
// manager's type. Once the manager has been destroyed (the application is shutting down), the
// accessor answers empty for the rest of the run, so late callers never bring it back.
#include "engine/core/world.h"
#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/object/handle.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

namespace QuillfenSDK {

// The type's name as written in code, without its namespaces: "SDKManager" for
// QuillfenSDK::SDKManager.
inline std::string ReadableTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> raw(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && raw ? raw.get() : type.name();
    // Cut after the last "::" outside template arguments, so Box<ns::Item> keeps its argument.
    size_t cut = 0;
    int depth = 0;
    for (size_t i = 0; i + 1 < name.size(); ++i) {
        char c = name[i];
        if (c == '<' || c == '(')
            ++depth;
        if (c == '>' || c == ')')
            --depth;
        if (depth == 0 && c == ':' && name[i + 1] == ':')
            cut = i + 2;
    }
    return name.substr(cut);
}

template <class T>
class QF_Singleton : public engine::Behaviour {
  public:
    // The manager, created on first use; nullptr once it has been destroyed.
    static T* Instance() {
        if (_isQuit)
            return nullptr;
        if (!instance) {
            if (!engine::World::HasCurrent())
                return nullptr;
            engine::World& world = engine::World::Current();
            T* found = world.FindObjectOfType<T>();
            if (!found) {
                // Named before the component is added, so its Awake already sees the name.
                engine::GameObject* object = world.CreateObject(ReadableTypeName(typeid(T)));
                found = object->AddComponent<T>();
            }
            instance = found;
        }
        return instance.Get();
    }

    // Forgets the cached manager; the next Instance() searches (or creates) again.
    static void Reset() { instance.Reset(); }

    // True when the cache holds a live manager (no search).
    static bool Exists() { return static_cast<bool>(instance); }

    // Tests only: the "destroyed once, never again" flag lives for the whole process, which
    // outlasts the fresh world each test makes. This puts T back to its never-created state.
    static void ResetForTests() {
        instance.Reset();
        _isQuit = false;
    }

  protected:
    void OnDestroy() override { _isQuit = true; }

  private:
    static inline engine::Handle<T> instance;
    static inline bool _isQuit = false;
};

}  // namespace QuillfenSDK
