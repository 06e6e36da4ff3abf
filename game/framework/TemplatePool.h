#pragma once
// A typed pool around one template object, owned by the code that made it (the board keeps one
// for blocks and one for jellies). Idle instances wait under a holder object named
// "pool.<T>.<template name>", itself under a "pools" object shared by every pool of T. The most
// recently returned instance is handed out first; new instances are named "<template> (0)",
// "<template> (1)", ... and keep their names when reused.
//
// Returning an instance that is not out of this pool is an error: it is logged and ignored.
// The holder is made on first use, so copying an owner (a template being instantiated) copies only
// which template the pool uses, never its instances.
#include <algorithm>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/StaticState.h"
#include "engine/core/TextFormat.h"
#include "engine/core/World.h"
#include "game/framework/ITemplatePoolElement.h"

namespace wg {

template <class T>
class TemplatePool {
    static_assert(std::is_base_of_v<Component, T> && std::is_base_of_v<ITemplatePoolElement, T>,
                  "pooled types are components that hear when they are handed out and returned");

public:
    explicit TemplatePool(T& sourceTemplate)
        : _sourceTemplate(&sourceTemplate), _templateRef(sourceTemplate.GetObjectRef()) {}
    TemplatePool(const TemplatePool& other) : _sourceTemplate(other._sourceTemplate), _templateRef(other._templateRef) {}
    TemplatePool& operator=(const TemplatePool&) = delete;
    ~TemplatePool() {
        // Idle instances live under the holder and go with it; handed-out ones are their user's.
        if (GameObject* holder = _holderRef.Get()) holder->GetWorld().Destroy(*holder);
    }

    // nullptr (logged) when the template object is gone.
    T* RetrieveElement() {
        PruneDead(_elementsInPool);
        if (_elementsInPool.empty() && !Grow()) return nullptr;
        const Entry entry = _elementsInPool.back();
        _elementsInPool.pop_back();
        _elementsOutOfPool.push_back(entry);
        entry.element->gameObject().SetActive(true);
        entry.element->OnRetrievedFromPool();
        return entry.element;
    }

    // Makes idle elements until `count` wait in the pool: for a build, where a frame may take its
    // time, so that play hands out instead of instantiating. False (logged) without a template.
    bool KeepSpare(std::size_t count) {
        PruneDead(_elementsInPool);
        while (_elementsInPool.size() < count)
            if (!Grow()) return false;
        return true;
    }

    void ReturnElement(T& element) {
        const auto it = std::find_if(_elementsOutOfPool.begin(), _elementsOutOfPool.end(),
                                     [&](const Entry& e) { return e.element == &element && e.ref.IsAlive(); });
        if (it == _elementsOutOfPool.end()) {
            Log::Error(TextFormat::Concat("TemplatePool<", T::kTypeName, ">: ", element.gameObject().Name(),
                                          " is not out of this pool; return ignored."));
            return;
        }
        const Entry entry = *it;
        _elementsOutOfPool.erase(it);
        _elementsInPool.push_back(entry);
        GameObject& object = element.gameObject();
        object.SetActive(false);
        if (GameObject* holder = Holder()) object.transform().SetParent(&holder->transform(), true);
        element.OnReturnedToPool();
    }

    // Last handed out first.
    void ReturnAllElements() {
        for (std::size_t i = _elementsOutOfPool.size(); i-- > 0;) {
            if (i >= _elementsOutOfPool.size()) continue;
            const Entry entry = _elementsOutOfPool[i];
            if (!entry.ref.IsAlive()) {
                _elementsOutOfPool.erase(_elementsOutOfPool.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            ReturnElement(*entry.element);
        }
    }

    const T* SourceTemplate() const { return _sourceTemplate; }
    int CreatedElementsCount() const { return _createdElementsCount; }
    std::size_t InPoolCount() const { return _elementsInPool.size(); }
    std::size_t OutOfPoolCount() const { return _elementsOutOfPool.size(); }
    // The holder of idle instances (made on first use), or nullptr.
    GameObject* ElementsHolder() const { return _holderRef.Get(); }

private:
    struct Entry {
        T* element;
        ObjectRef ref;
    };

    // One more idle element. The lists and the holder get room for every element made, so that
    // handing out and taking back never grow them.
    bool Grow() {
        GameObject* source = _templateRef.Get();
        GameObject* holder = Holder();
        if (!source || !holder) {
            Log::Error(TextFormat::Concat("TemplatePool<", T::kTypeName, ">: its template object is gone."));
            return false;
        }
        GameObject& copy = source->GetWorld().Instantiate(*source, &holder->transform());
        copy.SetName(TextFormat::Concat(source->Name(), " (", _createdElementsCount, ")"));
        ++_createdElementsCount;
        const auto made = static_cast<std::size_t>(_createdElementsCount);
        if (_elementsInPool.capacity() < made) _elementsInPool.reserve(made * 2);
        if (_elementsOutOfPool.capacity() < made) _elementsOutOfPool.reserve(made * 2);
        if (holder->transform().Children().capacity() < made) holder->transform().ReserveChildren(made * 2);
        _elementsInPool.push_back({copy.GetComponent<T>(), copy.Ref()});
        return true;
    }

    static void PruneDead(std::vector<Entry>& list) {
        std::erase_if(list, [](const Entry& e) { return !e.ref.IsAlive(); });
    }

    GameObject* Holder() {
        if (GameObject* holder = _holderRef.Get()) return holder;
        World* world = World::Current();
        GameObject* source = _templateRef.Get();
        if (!world || !source) return nullptr;
        GameObject* shared = s_poolsHolder.Get();
        if (!shared) {
            // A reference names a slot of the current world only: forget it between worlds.
            static const bool registered = [] {
                StaticState::RegisterReset(TextFormat::Concat("TemplatePool<", T::kTypeName, ">.pools"),
                                           [] { s_poolsHolder = {}; });
                return true;
            }();
            (void)registered;
            shared = &world->CreateObject("pools");
            s_poolsHolder = shared->Ref();
        }
        GameObject& holder =
            world->CreateObject(TextFormat::Concat("pool.", T::kTypeName, ".", source->Name()), &shared->transform());
        _holderRef = holder.Ref();
        return &holder;
    }

    T* _sourceTemplate;
    ObjectRef _templateRef;
    ObjectRef _holderRef{};
    std::vector<Entry> _elementsInPool; // a stack: the back is handed out next
    std::vector<Entry> _elementsOutOfPool;
    int _createdElementsCount = 0;

    // Shared by every pool of T; it reads as empty once destroyed (a new world, a scene unload).
    static inline ObjectRef s_poolsHolder{};
};

} // namespace wg
