#pragma once
// Components are the data and behaviour attached to scene objects. A component's copy constructor
// copies its data only (never its engine bookkeeping), which is how templates are instantiated.
#include <memory>
#include <string_view>
#include <map>

#include "engine/core/ObjectRef.h"

namespace wg {

class GameObject;
class Transform;
class Component;

// Maps the objects and components of an instantiated template to their copies, so that a copy can
// point at its own parts instead of the template's.
class CloneMap {
public:
    void Add(const GameObject* original, GameObject* copy) { _copies[original] = copy; }
    void Add(const Component* original, Component* copy) { _copies[original] = copy; }
    // The copy of `original` when it is part of the instantiated tree, else `original` itself.
    GameObject* Map(GameObject* original) const;
    template <class T>
    T* Map(T* original) const {
        void* copy = Find(static_cast<const Component*>(original));
        return copy ? static_cast<T*>(static_cast<Component*>(copy)) : original;
    }

private:
    // The copy of the object or component at `original`, or nullptr.
    void* Find(const void* original) const;

    // Objects and components alike, by the original's address: one ordered map, whose tree code
    // every std::map shares, for both.
    std::map<const void*, void*> _copies;
};

class Component {
public:
    virtual ~Component() = default;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const;
    // Liveness handle of the owning object; event subscriptions use it to skip dead receivers.
    ObjectRef GetObjectRef() const;
    bool IsDestroyRequested() const { return _destroyRequested; }

    virtual std::string_view TypeName() const = 0;
    virtual std::unique_ptr<Component> CloneComponent() const = 0;
    // Called on the copy after a whole template tree was copied.
    virtual void OnCloned(const CloneMap&) {}

protected:
    Component() = default;
    Component(const Component&) {}

private:
    friend class GameObject;
    friend class World;
    GameObject* _gameObject = nullptr;
    uint64_t _creationIndex = 0;
    bool _destroyRequested = false;
};

} // namespace wg

// Put at the top of every concrete component class: gives it its type name and its template copy.
#define WG_COMPONENT(Type)                                                                           \
public:                                                                                              \
    static constexpr std::string_view kTypeName = #Type;                                             \
    std::string_view TypeName() const override { return kTypeName; }                                 \
    std::unique_ptr<::wg::Component> CloneComponent() const override {                              \
        return std::make_unique<Type>(*this);                                                        \
    }                                                                                                \
                                                                                                     \
public:
