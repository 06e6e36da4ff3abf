/*
 * Keeps pools of reusable elements, keyed by exact class, and moves each element between a pool's
 * active and idle lists. Initialize runs the catalog's factories to gain templates; retrieval then
 * reuses an idle element or copies a template, and returning puts the element away under the
 * pool's holder. Lists hold raw pointers, so each element made here also gets a ref in a shared
 * map, which is asked whether the element still lives before a listed pointer is used.
 */
#include "game/framework/PoolsManager.h"

#include <algorithm>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StaticState.h"
#include "engine/core/TextFormat.h"
#include "engine/core/World.h"

namespace wg {
namespace {

using TextFormat::Concat;

struct CatalogEntry {
    std::string name;
    PoolsManager::TemplateFactory factory;
};

std::vector<CatalogEntry>& Catalog() {
    // Built on first use, so a factory can be registered from another file's static initialiser.
    static std::vector<CatalogEntry> catalog;
    return catalog;
}

// Ordered maps: the tree code is shared by every std::map, a hash table would add its own.
struct Registry {
    std::map<std::type_index, PoolsManager::Pool> pools;
    // Refs of the elements, in step with the pools' lists, so a destroyed element is never touched.
    std::map<const PoolableElement*, ObjectRef> refs;
};

Registry& State() {
    static Registry registry;
    // A static initialiser runs once, so the reset is registered on the first call only, however
    // often the registry is asked for.
    static const bool registered = [] {
        StaticState::RegisterReset("PoolsManager", [] { PoolsManager::Shutdown(); });
        return true;
    }();
    (void)registered;
    return registry;
}

// Compares the address only and never reads through the pointer, so it may be called with an
// element that is already destroyed. A pointer without a ref counts as dead.
bool IsAlive(const PoolableElement* element) {
    const auto& refs = State().refs;
    const auto it = refs.find(element);
    return it != refs.end() && it->second.IsAlive();
}

// Drops destroyed elements from one list together with their refs. Run it before handing out or
// walking a list, since destruction elsewhere does not update the pools.
void Forget(std::vector<PoolableElement*>& list) {
    auto& refs = State().refs;
    std::erase_if(list, [&](PoolableElement* e) {
        if (IsAlive(e)) return false;
        refs.erase(e);
        return true;
    });
}

// Only an exact class match counts: pools are keyed by exact class, so an element of a derived
// class would be looked for in another pool on its return. Components already waiting for
// destruction are passed over.
PoolableElement* ElementOf(const GameObject& object, std::type_index type) {
    for (const auto& c : object.Components())
        if (auto* e = dynamic_cast<PoolableElement*>(c.get()); e && !e->IsDestroyRequested() && std::type_index(typeid(*e)) == type)
            return e;
    return nullptr;
}

// Makes the holder on first need and again if the earlier one is gone. Without a current world it
// gives nullptr, and callers then carry on without a parent.
GameObject* Holder(PoolsManager::Pool& pool) {
    if (GameObject* holder = pool.holder.Get()) return holder;
    World* world = World::Current();
    if (!world) return nullptr;
    GameObject& holder = world->CreateObject(Concat("pool.", pool.className));
    world->DontDestroyOnLoad(holder);
    pool.holder = holder.Ref();
    return &holder;
}

// Step 1 of taking an element back: it stops listening, hears it, and goes idle under the holder.
void PutAway(PoolsManager::Pool& pool, PoolableElement& element) {
    element.Unsubscribe();
    element.OnReturned();
    element.Deactivate();
    if (GameObject* holder = Holder(pool)) element.transform().SetParent(&holder->transform(), true);
}

} // namespace

void PoolsManager::RegisterTemplateFactory(std::string name, TemplateFactory factory) {
    // A repeated name replaces the earlier factory and moves to the end of the catalog, so one
    // name never yields two templates.
    UnregisterTemplateFactory(name);
    Catalog().push_back({std::move(name), std::move(factory)});
}

void PoolsManager::UnregisterTemplateFactory(std::string_view name) {
    std::erase_if(Catalog(), [&](const CatalogEntry& e) { return e.name == name; });
}

bool PoolsManager::Initialize(World& world, std::string& error) {
    // Starting from empty pools keeps a second call from adding each catalog template twice.
    // Templates added directly before this call are forgotten too.
    Shutdown();
    for (const CatalogEntry& entry : Catalog()) {
        GameObject& templ = entry.factory(world);
        if (!templ.GetComponent<PoolableElement>()) {
            error = Concat("pool template \"", entry.name, "\" carries no poolable element");
            Shutdown();
            return false;
        }
        AddTemplate(templ);
    }
    return true;
}

void PoolsManager::Shutdown() {
    // The catalog is left alone, so a later Initialize can rebuild the pools from it.
    Registry& r = State();
    r.pools.clear();
    r.refs.clear();
}

bool PoolsManager::AddTemplate(GameObject& templateObject) {
    const PoolableElement* element = templateObject.GetComponent<PoolableElement>();
    if (!element) {
        Log::Error(Concat("PoolsManager: template ", templateObject.Name(), " carries no poolable element."));
        return false;
    }
    const std::type_index type(typeid(*element));
    Pool& pool = State().pools[type];
    // An empty class name marks a pool that the lookup above has just created.
    if (pool.className.empty()) {
        pool.className = std::string(element->TypeName());
        Holder(pool);
    }
    // The same template may be added more than once, which raises its share of the random pick:
    // listed twice beside one other, it is chosen from two of three entries.
    pool.elementTemplates.push_back(templateObject.Ref());
    // The setting belongs to the whole pool, so the template added last decides it.
    pool.isReturnToPoolWithAllElements = element->IsReturnToPoolWithAllElements();
    return true;
}

PoolableElement* PoolsManager::RetrieveElement(std::type_index type, PreCreate preCreate) {
    Registry& r = State();
    const auto it = r.pools.find(type);
    if (it == r.pools.end()) {
        Log::Error(Concat("PoolsManager: no pool for ", type.name(), "; no template of that class was registered."));
        return nullptr;
    }
    Pool& pool = it->second;
    Forget(pool.inactiveElements);
    PoolableElement* element = nullptr;
    if (!pool.inactiveElements.empty()) {
        const int count = static_cast<int>(pool.inactiveElements.size());
        const auto index = static_cast<std::size_t>(Random::Cosmetic().Range(0, count));
        element = pool.inactiveElements[index];
        pool.inactiveElements.erase(pool.inactiveElements.begin() + static_cast<std::ptrdiff_t>(index));
    } else {
        std::erase_if(pool.elementTemplates, [](const ObjectRef& t) { return !t.IsAlive(); });
        if (pool.elementTemplates.empty()) {
            Log::Error(Concat("PoolsManager: every template of ", pool.className, " is gone."));
            return nullptr;
        }
        const int count = static_cast<int>(pool.elementTemplates.size());
        GameObject& templ = *pool.elementTemplates[static_cast<std::size_t>(Random::Cosmetic().Range(0, count))].Get();
        GameObject* holder = Holder(pool);
        World& world = templ.GetWorld();
        GameObject& copy = world.Instantiate(templ, holder ? &holder->transform() : nullptr, true);
        world.DontDestroyOnLoad(copy);
        copy.SetName(templ.Name());
        element = ElementOf(copy, type);
        if (!element) {
            Log::Error(Concat("PoolsManager: a copy of ", templ.Name(), " has no ", pool.className, "."));
            world.Destroy(copy);
            return nullptr;
        }
        r.refs[element] = copy.Ref();
        // A new copy is switched off here so that preCreate meets an inactive element, as it does
        // with one taken from the idle list.
        element->Deactivate();
    }
    if (preCreate) preCreate(*element);
    // Listed as active before the hooks run, so a hook that returns the element finds it accepted
    // by ReturnElement.
    pool.activeElements.push_back(element);
    element->Activate();
    element->Subscribe();
    element->OnRetrieved();
    return element;
}

void PoolsManager::ReturnElement(PoolableElement& element) {
    Registry& r = State();
    const auto it = r.pools.find(std::type_index(typeid(element)));
    if (it == r.pools.end()) {
        Log::Error(Concat("PoolsManager: ", element.gameObject().Name(), " belongs to no pool; return ignored."));
        return;
    }
    Pool& pool = it->second;
    const auto active = std::find(pool.activeElements.begin(), pool.activeElements.end(), &element);
    // The active list decides: a second return of the same element no longer finds it there and is
    // logged, so it cannot enter the idle list twice.
    if (active == pool.activeElements.end() || !IsAlive(&element)) {
        Log::Error(Concat("PoolsManager: ", element.gameObject().Name(), " is not out of its pool; return ignored."));
        return;
    }
    // Off the active list before the hooks and on the idle list only after them. A hook that
    // returns the element again is refused, and one that retrieves from this pool cannot be given
    // the element half put away.
    pool.activeElements.erase(active);
    PutAway(pool, element);
    pool.inactiveElements.push_back(&element);
}

namespace {
void ReturnAllOf(PoolsManager::Pool& pool) {
    if (!pool.isReturnToPoolWithAllElements) return;
    Forget(pool.activeElements);
    // Taken out of the list first, so that an element's own return hook that returns others (or
    // itself) finds them already idle.
    std::vector<PoolableElement*> returning;
    returning.swap(pool.activeElements);
    for (PoolableElement* element : returning)
        if (IsAlive(element)) PutAway(pool, *element);
    // A second pass, so no element of this batch can be handed out again while others are still
    // being put away. Life is checked again because a hook may have destroyed an element: of
    // three, if the first one's hook destroys the third, two become idle.
    for (PoolableElement* element : returning)
        if (IsAlive(element)) pool.inactiveElements.push_back(element);
}
} // namespace

void PoolsManager::ReturnAllElements() {
    for (auto& [type, pool] : State().pools) ReturnAllOf(pool);
}

void PoolsManager::ReturnElements(std::type_index type) {
    Registry& r = State();
    if (const auto it = r.pools.find(type); it != r.pools.end()) ReturnAllOf(it->second);
}

std::vector<PoolableElement*> PoolsManager::GetActiveElements(std::type_index type) {
    Registry& r = State();
    const auto it = r.pools.find(type);
    if (it == r.pools.end()) return {};
    Forget(it->second.activeElements);
    // Returned as a copy, so the caller can return elements while walking it.
    return it->second.activeElements;
}

const PoolsManager::Pool* PoolsManager::FindPool(std::type_index type) {
    Registry& r = State();
    const auto it = r.pools.find(type);
    // The pointer stays good while other pools are added, since std::map does not move its nodes,
    // but not past Shutdown. The lists are not swept here and may still name destroyed elements.
    return it == r.pools.end() ? nullptr : &it->second;
}

} // namespace wg
