/*
 * Changes a scene object's state and walks its child tree. Activation and added components are
 * recorded on the object first, then reported to the world.
 */
#include "engine/core/GameObject.h"

#include "engine/core/World.h"

namespace wg {

GameObject::GameObject(World& world, std::string name, ObjectRef ref, Scene* scene)
    : _world(&world), _ref(ref), _scene(scene), _name(std::move(name)), _transform(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    // Only the object's own flag changes here, not _activeInHierarchy; setting the same value
    // again notifies nobody.
    _activeSelf = active;
    _world->OnActiveChanged(*this);
}

void GameObject::VisitComponentsInChildren(FunctionRef<void(Component&)> visit, bool includeInactive) const {
    // An inactive object ends the walk for its whole subtree.
    if (!includeInactive && !ActiveInHierarchy()) return;
    for (const auto& c : _components)
        if (!c->IsDestroyRequested()) visit(*c);
    for (Transform* child : _transform.Children()) child->gameObject().VisitComponentsInChildren(visit, includeInactive);
}

void GameObject::SetLayerRecursively(int layer) {
    _layer = layer;
    for (Transform* child : _transform.Children()) child->gameObject().SetLayerRecursively(layer);
}

void GameObject::Attach(Component* component) {
    // Owned before the list grows, so a failed allocation in push_back still frees it.
    std::unique_ptr<Component> owned(component);
    component->_gameObject = this;
    _components.push_back(std::move(owned));
    _world->OnComponentAdded(*this, *component);
}

void GameObject::MoveToScene(Scene* scene) {
    // A matching scene also skips the children.
    if (_scene == scene) return;
    _scene = scene;
    for (Transform* child : _transform.Children()) child->gameObject().MoveToScene(scene);
}

} // namespace wg
