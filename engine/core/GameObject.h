#pragma once
// A scene object: a name, a layer, a tag, an active flag, a transform and its components. Objects
// are owned by the World; hold an ObjectRef, never a raw pointer, across frames.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FunctionRef.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace wg {

class World;

class GameObject {
public:
    GameObject(World& world, std::string name, ObjectRef ref, Scene* scene);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    World& GetWorld() const { return *_world; }
    ObjectRef Ref() const { return _ref; }
    Scene* GetScene() const { return _scene; }

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }
    void SetLayerRecursively(int layer);
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    // Activation wakes and enables the object's behaviours inside this call; deactivation
    // disables them and stops their routines.
    void SetActive(bool active);
    // Destruction was requested; the object goes at the end of the frame.
    bool IsDestroyRequested() const { return _destroyRequested; }

    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        // Handed over bare and owned from inside Attach: a unique_ptr here would put its moves
        // and destructors at every one of the hundreds of call sites.
        T* component = new T(std::forward<Args>(args)...);
        Attach(component);
        return *component;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyRequested()) return t;
        return nullptr;
    }

    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyRequested()) out.push_back(t);
    }

    // This object or its nearest ancestor carrying a T.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const Transform* t = &_transform; t; t = t->Parent()) {
            const GameObject& o = t->gameObject();
            if (!includeInactive && !o.ActiveInHierarchy()) continue;
            if (T* found = o.GetComponent<T>()) return found;
        }
        return nullptr;
    }

    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (T* found = GetComponent<T>()) return found;
        for (Transform* child : _transform.Children())
            if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }

    // Depth first, this object first, children in sibling order.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        VisitComponentsInChildren(
            [&out](Component& c) {
                if (auto* t = dynamic_cast<T*>(&c)) out.push_back(t);
            },
            includeInactive);
    }
    // The walk of GetComponentsInChildren over every component not being destroyed; one copy
    // instead of one per component type asked for.
    void VisitComponentsInChildren(FunctionRef<void(Component&)> visit, bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

private:
    friend class World;
    friend class Transform;
    void Attach(Component* component); // takes ownership
    void MoveToScene(Scene* scene);

    World* _world;
    ObjectRef _ref;
    Scene* _scene;
    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _destroyRequested = false;
    bool _gatheredForTeardown = false; // in the set the world is tearing down right now
    Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
};

} // namespace wg
