#pragma once
// A scene behaviour that asks the scene's injector for references to other behaviours instead of
// having them wired by hand. The injector hands them over once, when it wakes.
//
//   std::vector<InjectionType> GetConstructorTypes() const override {
//       return {InjectionType::Of<MovesController>(), InjectionType::Of<GoalsController>()};
//   }
//   void Construct(std::span<Behaviour* const> objects) override {
//       moves = InjectionType::Take<MovesController>(objects, 0);
//       goals = InjectionType::Take<GoalsController>(objects, 1);
//   }
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace wg {

// One requested type: its name (for messages) and how to find the first object of exactly that
// type in the loaded scenes, inactive ones included.
struct InjectionType {
    std::string_view name;
    Behaviour* (*find)(const World& world) = nullptr;

    template <class T>
    static InjectionType Of() {
        static_assert(std::is_base_of_v<Behaviour, T>, "only behaviours are injected");
        return {T::kTypeName, [](const World& world) -> Behaviour* {
                    for (T* candidate : world.FindObjectsOfType<T>(true))
                        if (candidate->TypeName() == T::kTypeName) return candidate;
                    return nullptr;
                }};
    }

    // The first behaviour that implements interface I: a lower layer asks for what it needs
    // without naming the class above it that provides it. `name` is what logs call it.
    template <class I>
    static InjectionType Implementing(std::string_view name) {
        return {name, [](const World& world) -> Behaviour* {
                    for (I* candidate : world.FindObjectsOfType<I>(true))
                        if (auto* behaviour = dynamic_cast<Behaviour*>(candidate)) return behaviour;
                    return nullptr;
                }};
    }

    // The T on the object of entry `index`; nullptr for an empty entry or an index out of range.
    template <class T>
    static T* Take(std::span<Behaviour* const> objects, std::size_t index) {
        if (index >= objects.size() || !objects[index]) return nullptr;
        if (auto* direct = dynamic_cast<T*>(objects[index])) return direct;
        return objects[index]->gameObject().template GetComponent<T>();
    }
};

class IInjectable {
public:
    virtual ~IInjectable() = default;
    // The types wanted, in the order Construct receives them.
    virtual std::vector<InjectionType> GetConstructorTypes() const = 0;
    // One entry per requested type, null where the scene has no such object. The list is reused
    // for the next injectable: copy out what is needed during the call.
    virtual void Construct(std::span<Behaviour* const> injectableObjects) = 0;
};

} // namespace wg
