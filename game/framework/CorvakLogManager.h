#pragma once
// The framework log: lines tagged with a category, printed only for the categories switched on.
// Nothing is shown by default. The event bus asks IsShown before it builds a line, so a raise with
// the category off costs no allocation.
//
// The persistent CorvakLogManager object, made by the start-up step, switches on the categories
// that the log settings list; the static calls work with or without it.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "game/framework/CorvakLogType.h"
#include "game/framework/ServiceSlot.h"

namespace wg {

class GameObject;
struct CorvakLogTypeSettings;

class CorvakLogManager : public Behaviour {
    WG_COMPONENT(CorvakLogManager)

public:
    using Parameters = std::map<std::string, std::string>;

    // Prints "[<Category>] <message>" as an info line when the category is shown.
    static void Log(CorvakLogType type, std::string_view message);
    // The same, followed by " (<object name>)".
    static void Log(CorvakLogType type, std::string_view message, const GameObject* context);
    // "[<Category>] key1: value1, key2: value2" (keys in order).
    static void Log(CorvakLogType type, const Parameters& parameters);
    // "[<Category>] <message> {key1: value1, key2: value2}".
    static void Log(CorvakLogType type, std::string_view message, const Parameters& parameters);
    static bool IsShown(CorvakLogType type);
    // Replaces the shown categories; values outside the enumeration are ignored.
    static void SetShownTypes(const std::vector<CorvakLogType>& types);

    // The live manager, or nullptr before start-up and once its object is gone.
    static CorvakLogManager* GetInstance();

    // The log settings asset it read when it woke (nullptr when that failed).
    const CorvakLogTypeSettings* settings = nullptr;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline ServiceSlot<CorvakLogManager> s_instance{"CorvakLogManager.instance"};
};

} // namespace wg
