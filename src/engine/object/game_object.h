#pragma once
// A node of the scene: a name, a layer, an active flag, a Transform and components.
// Objects are owned by the World; code holds them through raw pointers for the frame it runs in
// and through Handle<> for anything longer.
#include "engine/object/component.h"
#include "engine/object/handle.h"
#include "engine/object/transform.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine::ui {
class RectTransform;
}

namespace engine {

class Scene;
class World;

class GameObject : public Object {
  public:
    // Creates an object in the world's active scene, optionally under a parent (local values
    // are then relative to it).
    static GameObject* Create(std::string name = "GameObject", engine::Transform* parent = nullptr);

    ~GameObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    engine::Transform& Transform() { return transform_; }
    const engine::Transform& Transform() const { return transform_; }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    // Sets this object's and every descendant's layer.
    void SetLayerRecursively(int layer);
    engine::Scene* Scene() const { return scene_; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    // Destroyed at the end of the frame, with all its children. Safe to call twice.
    void Destroy();
    bool IsDestroying() const { return destroying_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
        return out;
    }
    // Depth first, this object first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy())
            return nullptr;
        if (T* t = GetComponent<T>())
            return t;
        for (engine::Transform* child : transform_.Children())
            if (T* t = child->GameObject()->GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const engine::Transform* t = &transform_; t; t = t->Parent())
            if (T* c = t->GameObject()->GetComponent<T>())
                return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    // Removes a component at the end of the frame.
    void DestroyComponent(Component* component);

    // Finds a descendant by name ("a/b" walks a path of names).
    GameObject* FindChild(const std::string& path) const;

  private:
    friend class World;
    friend class engine::Transform;
    friend class ui::RectTransform;
    GameObject(std::string name, engine::Scene* scene);
    void Attach(std::unique_ptr<Component> component);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy())
            return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
        for (engine::Transform* child : transform_.Children())
            child->GameObject()->CollectInChildren(out, includeInactive);
    }
    // Runs the enable/disable callbacks of this subtree after its hierarchy activity changed.
    void PropagateActivity(bool nowActive);
    // Called by the Transform after a new parent: moving under an inactive parent (or out of
    // one) changes activity in the hierarchy just as SetActive does, with the same callbacks.
    void OnParentChanged(bool wasActiveInHierarchy);
    void ActivateBehaviour(Behaviour* b);
    void DeactivateBehaviour(Behaviour* b);

    std::string name_;
    engine::Transform transform_;
    // The object's interface rectangle, or null: the rectangle sets and clears it itself (see
    // ui::RectTransform::Find). Declared before components_ so it outlives them.
    ui::RectTransform* rect_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    engine::Scene* scene_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroying_ = false;
};

}  // namespace engine
