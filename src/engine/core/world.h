#pragma once
// The world owns every object, the scenes, the clock and the per-world services (tweens,
// physics, routines...). One world is current at a time; tests make a fresh one per case.
//
// One frame, in order: clock, scene loading, Start of new behaviours, Update, after-update hooks
// (routines, then tweens), LateUpdate, end-of-frame hooks, then deferred destruction.
#include "engine/core/layers.h"
#include "engine/core/time.h"
#include "engine/object/game_object.h"
#include "engine/scene/scene.h"

#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

namespace engine {

class SceneManager;

enum class FramePhase { BeforeUpdate, AfterUpdate, Tweens, EndOfFrame };

class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static bool HasCurrent();

    // --- clock ---
    const FrameTime& Clock() const { return clock_; }
    void SetTimeScale(double scale) { clock_.timeScale = scale < 0 ? 0 : scale; }
    // Runs one frame that took unscaledDelta seconds of real time.
    void Step(double unscaledDelta);
    void RunFrames(int frames, double step = 1.0 / 60.0);
    // Steps until pred() holds or maxSeconds of unscaled time pass; true when pred held.
    bool RunUntil(const std::function<bool()>& pred, double maxSeconds, double step = 1.0 / 60.0);
    // How long before this frame's clock (unscaled seconds) the moment being handled came: a
    // timed wait or an interface tween that ended between two frames, while what follows it
    // runs (CarriedTime). Zero elsewhere.
    double CarriedSeconds() const { return carriedSeconds_; }

    // --- objects ---
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // Moves a root object (and so its children) into the persistent scene.
    void DontDestroyOnLoad(GameObject* object);
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& o : objects_) {
            if (!o->IsAlive() || (!includeInactive && !o->ActiveInHierarchy()))
                continue;
            if (T* t = o->GetComponent<T>())
                return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& o : objects_) {
            if (!o->IsAlive() || (!includeInactive && !o->ActiveInHierarchy()))
                continue;
            for (T* t : o->GetComponents<T>())
                out.push_back(t);
        }
        return out;
    }
    // First active object with this name.
    GameObject* Find(const std::string& name) const;
    size_t ObjectCount() const { return objects_.size(); }
    // Destroys everything now, the persistent scene too (used on shutdown and by tests).
    void DestroyAllObjects();

    // --- scenes ---
    SceneManager& Scenes() { return *scenes_; }
    Scene* ActiveScene() const { return activeScene_; }
    Scene* PersistentScene() const { return persistent_.get(); }

    // --- layers and screen ---
    engine::Layers& Layers() { return layers_; }
    int ScreenWidth() const { return screenWidth_; }
    int ScreenHeight() const { return screenHeight_; }
    void SetScreenSize(int width, int height) {
        screenWidth_ = width;
        screenHeight_ = height;
    }

    // --- services: one instance of T per world, made on first use, destroyed after objects ---
    template <class T>
    T& Get() {
        if (T* found = Find<T>())
            return *found;
        auto holder = std::make_unique<Holder<T>>();
        T& ref = holder->value;
        serviceOrder_.push_back(std::type_index(typeid(T)));
        services_.emplace(std::type_index(typeid(T)), Erased{&ref, std::move(holder)});
        const size_t slot = ServiceSlot<T>();
        if (serviceSlots_.size() <= slot)
            serviceSlots_.resize(slot + 1, nullptr);
        serviceSlots_[slot] = &ref;
        return ref;
    }
    template <class T>
    T* Find() {
        const size_t slot = ServiceSlot<T>();
        return slot < serviceSlots_.size() ? static_cast<T*>(serviceSlots_[slot]) : nullptr;
    }

    // --- the application's focus and pause, as the platform reports them ---
    // Tells every awake, enabled and active behaviour, in creation order, when the state
    // changes; a repeat of the current state tells no one. A run starts focused and not paused.
    void NotifyApplicationFocus(bool hasFocus);
    void NotifyApplicationPause(bool paused);
    bool ApplicationHasFocus() const { return hasFocus_; }
    bool ApplicationPaused() const { return paused_; }

    int AddFrameHook(FramePhase phase, std::function<void()> hook);
    void RemoveFrameHook(int id);

  private:
    friend class GameObject;
    friend class SceneManager;

    struct HolderBase {
        virtual ~HolderBase() = default;
    };
    template <class T>
    struct Holder : HolderBase {
        T value;
    };
    struct Erased {
        void* ptr;
        std::unique_ptr<HolderBase> holder;
        void* get() const { return ptr; }
    };
    struct Hook {
        int id;
        FramePhase phase;
        std::function<void()> fn;
    };

    void RegisterBehaviour(Behaviour* b) { behaviours_.push_back(Registered{b}); }
    void QueueStart(Behaviour* b) { pendingStart_.push_back(b); }
    void QueueDestroy(GameObject* o) { pendingDestroy_.push_back(o); }
    void QueueDestroy(Component* c) { pendingComponentDestroy_.push_back(c); }
    void RunHooks(FramePhase phase);
    void RunStarts();
    // Update (or, when late, LateUpdate) of every started, enabled and active behaviour.
    void WalkBehaviours(bool late);
    void TellApplicationState(void (Behaviour::*call)(bool), bool value);
    void FlushDestroyed();
    // Runs the tear-down callbacks of the subtrees and frees them now.
    void DestroyNow(const std::vector<GameObject*>& roots);
    void DestroyComponentNow(Component* c);
    void RemoveDead();

    friend class CarriedTime;

    FrameTime clock_;
    double carriedSeconds_ = 0.0;
    std::vector<std::unique_ptr<GameObject>> objects_;
    // Every behaviour in the order it was added. The two flags are copies of what a behaviour
    // told the first time it was called (that it has no Update or LateUpdate of its own), kept
    // here so the frame passes over those without reading the behaviour itself.
    struct Registered {
        Behaviour* b;
        bool skipUpdate = false;
        bool skipLateUpdate = false;
    };
    std::vector<Registered> behaviours_;
    std::vector<Handle<Behaviour>> pendingStart_;
    std::vector<Handle<GameObject>> pendingDestroy_;
    std::vector<Handle<Component>> pendingComponentDestroy_;
    std::vector<Hook> hooks_;
    int nextHookId_ = 1;
    // While the frame walks behaviours_, removals leave holes instead of shifting it.
    bool walkingBehaviours_ = false;
    bool hasFocus_ = true;
    bool paused_ = false;
    // Every kind of service gets a number the first time any world asks for it. Tweens,
    // routines, cameras and the interface look their services up many times a frame, and a
    // search of services_ by type compares type names; a world finds its own by that number.
    static size_t NextServiceSlot();
    template <class T>
    static size_t ServiceSlot() {
        static const size_t slot = NextServiceSlot();
        return slot;
    }

    std::map<std::type_index, Erased> services_;
    std::vector<std::type_index> serviceOrder_;
    std::vector<void*> serviceSlots_;  // by ServiceSlot<T>(); null where this world has none
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<SceneManager> scenes_;
    Scene* activeScene_ = nullptr;
    engine::Layers layers_;
    int screenWidth_ = 540;
    int screenHeight_ = 960;
    World* previous_ = nullptr;
};

}  // namespace engine
