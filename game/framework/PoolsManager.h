#pragma once
// The pool registry: one pool per element class (the exact class of a PoolableElement), built from
// template objects. Code registers templates (there is no editor): either a factory in the
// template catalog, run by the start-up step in the current world, or a template object added
// directly. Idle elements hang under a persistent holder object "pool.<Class>".
//
//   PoolsManager::RegisterTemplateFactory("InGameCoinImage", [](World& w) -> GameObject& {
//       GameObject& t = w.CreateTemplate("InGameCoinImage");
//       t.AddComponent<InGameCoinImage>();
//       return t;
//   });
//   auto* coin = PoolsManager::RetrieveElement<InGameCoinImage>();
//   PoolsManager::ReturnElement(*coin);
//
// Handing out picks an idle element at random (Random::Cosmetic), else makes a new one from a
// random template of the class. Returning an element that is not out of its pool is an error:
// it is logged and ignored.
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/FunctionRef.h"
#include "engine/core/InplaceFunction.h"
#include "engine/core/ObjectRef.h"
#include "game/framework/PoolableElement.h"

namespace wg {

class GameObject;
class World;

class PoolsManager {
public:
    using TemplateFactory = InplaceFunction<GameObject&(World&)>;
    // Runs on a new element before it is handed out, never kept.
    using PreCreate = FunctionRef<void(PoolableElement&)>;

    struct Pool {
        std::string className;
        std::vector<ObjectRef> elementTemplates;
        std::vector<PoolableElement*> activeElements;
        std::vector<PoolableElement*> inactiveElements;
        bool isReturnToPoolWithAllElements = true;
        ObjectRef holder;
    };

    // The template catalog. It is program-wide content, not reset between tests; a test that adds
    // a factory removes it again.
    static void RegisterTemplateFactory(std::string name, TemplateFactory factory);
    static void UnregisterTemplateFactory(std::string_view name);

    // Builds the pools from the catalog in `world`. False with a message when a factory's object
    // carries no PoolableElement.
    static bool Initialize(World& world, std::string& error);
    // Forgets every pool (their objects belong to the world and go with it).
    static void Shutdown();

    // Adds a template object (usually made with World::CreateTemplate) to the pool of the class of
    // its PoolableElement, creating the pool. False (logged) when it carries none.
    static bool AddTemplate(GameObject& templateObject);

    template <class T>
    static T* RetrieveElement(FunctionRef<void(T&)> preCreate = nullptr) {
        if (!preCreate) return static_cast<T*>(RetrieveElement(std::type_index(typeid(T))));
        PoolableElement* element = RetrieveElement(std::type_index(typeid(T)), [&](PoolableElement& e) {
            preCreate(static_cast<T&>(e));
        });
        return static_cast<T*>(element);
    }
    // nullptr (logged) when the class has no pool or its templates are gone.
    static PoolableElement* RetrieveElement(std::type_index type, PreCreate preCreate = nullptr);
    static void ReturnElement(PoolableElement& element);
    // Takes back every handed-out element of every pool whose class returns with all elements.
    static void ReturnAllElements();
    static void ReturnElements(std::type_index type);
    static std::vector<PoolableElement*> GetActiveElements(std::type_index type);
    // nullptr when there is no pool for that class.
    static const Pool* FindPool(std::type_index type);
};

} // namespace wg
