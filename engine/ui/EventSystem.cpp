/*
 * Keeps one record per pressed touch in _pointers and takes it through Press, Move and Release,
 * all driven from Update. Press raycasts once and fixes which objects get the press and the drag;
 * Release raycasts again to decide on a click. Handlers run in the middle of these steps and may
 * disable the system, which empties _pointers, so event data is copied before a call and records
 * are looked up again by id afterwards. Systems are listed in the order they were enabled, and
 * Current takes the first one of its world.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerHandlers.h"

namespace wg::ui {
namespace {

std::vector<EventSystem*>& EnabledSystems() {
    static std::vector<EventSystem*> list = [] {
        StaticState::RegisterReset("ui.EventSystem", [] { EnabledSystems().clear(); });
        StaticState::RegisterLeakCheck("ui.EventSystem", [] {
            const size_t n = EnabledSystems().size();
            return n == 0 ? std::string() : std::to_string(n) + " event system(s) still registered";
        });
        return std::vector<EventSystem*>{};
    }();
    return list;
}

// A component that is not a Behaviour has no enabled state to check, so only a requested
// destruction shuts it out.
bool Receives(const Component& c) {
    if (c.IsDestroyRequested()) return false;
    auto* b = dynamic_cast<const Behaviour*>(&c);
    return !b || b->IsActiveAndEnabled();
}

template <class Handler>
bool HasHandler(const GameObject& object) {
    if (!object.ActiveInHierarchy()) return false;
    for (const auto& c : object.Components())
        if (dynamic_cast<Handler*>(c.get()) && Receives(*c)) return true;
    return false;
}

// The first object from `start` upwards that handles the event.
template <class Handler>
GameObject* FindHandler(GameObject* start) {
    // Starting at the hit itself and climbing lets a plain label inside a button pass its event up
    // to the button.
    for (Transform* t = start ? &start->transform() : nullptr; t; t = t->Parent())
        if (HasHandler<Handler>(t->gameObject())) return &t->gameObject();
    return nullptr;
}

// Calls every receiving handler on the object. Handlers may add components, so walk by index.
template <class Handler, class Call>
void Send(GameObject* object, Call&& call) {
    if (!object || !object->ActiveInHierarchy()) return;
    const auto& components = object->Components();
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        // Receives is asked just before each call, because an earlier handler may have disabled
        // this component or asked for its destruction.
        if (auto* h = dynamic_cast<Handler*>(c); h && Receives(*c)) call(*h);
    }
}

ObjectRef RefOf(const GameObject* o) { return o ? o->Ref() : ObjectRef{}; }

} // namespace

EventSystem::EventSystem() {
    _pointers.reserve(10);
    _hits.reserve(32);
}

// Copies the threshold but no pointer records: presses in progress stay with the original.
EventSystem::EventSystem(const EventSystem& other) : Behaviour(other), dragThreshold(other.dragThreshold) {
    _pointers.reserve(10);
    _hits.reserve(32);
}

EventSystem* EventSystem::Current() {
    const World* world = World::Current();
    for (EventSystem* e : EnabledSystems())
        if (&e->gameObject().GetWorld() == world) return e;
    return nullptr;
}

const std::vector<UiRaycastHit>& EventSystem::RaycastAll(glm::vec2 screenPoint) {
    UiRaycaster::RaycastAll(gameObject().GetWorld(), screenPoint, _hits);
    return _hits;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
    glm::vec2 position = Input::PointerPosition();
    if (pointerId >= 0) {
        const Touch* t = Input::FindTouch(pointerId);
        if (!t) return false;
        position = t->position;
    }
    return UiRaycaster::RaycastTop(gameObject().GetWorld(), position) != nullptr;
}

const PointerEventData* EventSystem::PointerData(int pointerId) const {
    for (const Pointer& p : _pointers)
        if (p.data.pointerId == pointerId) return &p.data;
    return nullptr;
}

EventSystem::Pointer* EventSystem::Find(int pointerId) {
    for (Pointer& p : _pointers)
        if (p.data.pointerId == pointerId) return &p;
    return nullptr;
}

void EventSystem::OnEnable() { EnabledSystems().push_back(this); }

void EventSystem::OnDisable() {
    auto& list = EnabledSystems();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // Presses in progress are forgotten without events: their objects may be going away with us.
    _pointers.clear();
}

void EventSystem::Update() {
    if (Current() != this) return;
    for (Pointer& p : _pointers) p.seen = false;
    const int count = Input::TouchCount();
    // The enabled state is checked on every pass, since a handler can switch this system off
    // midway.
    for (int i = 0; i < count && IsActiveAndEnabled(); ++i) {
        const Touch& touch = Input::GetTouch(i);
        if (touch.pressedThisFrame) {
            // A new press under an id still recorded here means its end was missed. The old press
            // is cancelled first, so that an id has one record.
            if (Pointer* stale = Find(touch.pointerId)) Release(*stale, stale->data.position, true);
            Press(touch);
        }
        // Looked up after Press, whose handlers may have emptied the list. A tap that starts and
        // ends in one frame goes through Press, Move if it shifted, and Release in this pass.
        Pointer* p = Find(touch.pointerId);
        if (!p) continue; // pressed before this event system was there
        p->seen = true;
        if (touch.position != p->data.position) Move(*p, touch.position);
        if (!touch.IsHeld() && (p = Find(touch.pointerId))) Release(*p, touch.position, touch.phase == TouchPhase::Canceled);
    }
    // Pointers the device no longer reports ended somewhere we did not see.
    for (size_t i = 0; i < _pointers.size();) {
        if (!_pointers[i].seen) {
            Release(_pointers[i], _pointers[i].data.position, true);
            continue; // Release removed it
        }
        ++i;
    }
}

void EventSystem::Press(const Touch& touch) {
    Pointer fresh;
    PointerEventData& d = fresh.data;
    d.pointerId = touch.pointerId;
    d.position = touch.pressPosition;
    d.pressPosition = touch.pressPosition;
    GameObject* hit = UiRaycaster::RaycastTop(gameObject().GetWorld(), touch.pressPosition);
    d.pointerCurrentRaycast = RefOf(hit);
    GameObject* down = FindHandler<IPointerDownHandler>(hit);
    d.pointerPress = RefOf(down ? down : FindHandler<IPointerClickHandler>(hit));
    // The drag target is searched for on its own: for a button in a scrolling list, the button can
    // take the press and the list the drag.
    d.pointerDrag = RefOf(FindHandler<IDragHandler>(hit));
    d.eligibleForClick = true;
    fresh.lastDragPosition = touch.pressPosition;
    // Stored before the event goes out, so a handler calling PointerData finds the press.
    _pointers.push_back(fresh);
    const PointerEventData event = d;
    Send<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(event); });
}

void EventSystem::Move(Pointer& p, glm::vec2 position) {
    const int id = p.data.pointerId;
    p.data.position = position;
    GameObject* drag = p.data.pointerDrag.Get();
    // Without a drag target only the position is updated, and the press stays eligible for a click
    // however far it moves.
    if (!drag) return;
    if (!p.data.dragging) {
        // With the default threshold of 10, a shift of (6, 7) is about 9.2 and waits; (6, 8) is
        // exactly 10 and starts the drag.
        if (glm::length(position - p.data.pressPosition) < dragThreshold) return;
        GameObject* press = p.data.pointerPress.Get();
        if (press && press != drag) {
            // The drag takes the pointer over: the press ends here, with no click.
            PointerEventData up = p.data;
            p.data.pointerPress = {};
            p.data.eligibleForClick = false;
            Send<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(up); });
        }
        // The record behind p may be gone once a handler has run, so it is fetched again by id.
        Pointer* q = Find(id);
        if (!q) return;
        q->data.dragging = true;
        const PointerEventData begin = q->data;
        Send<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(begin); });
    }
    Pointer* q = Find(id);
    if (!q || !q->data.dragging) return;
    PointerEventData event = q->data;
    // lastDragPosition starts at the press point, so the first delta covers the whole way: pressed
    // at x 100 and now at x 112 gives 12.
    event.delta = position - q->lastDragPosition;
    q->lastDragPosition = position;
    Send<IDragHandler>(q->data.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(event); });
}

void EventSystem::Release(Pointer& p, glm::vec2 position, bool canceled) {
    PointerEventData event = p.data;
    event.position = position;
    event.delta = {0.0f, 0.0f};
    // Forget the pointer first, so a handler that asks sees it released.
    _pointers.erase(_pointers.begin() + (&p - _pointers.data()));
    GameObject* hit = canceled ? nullptr : UiRaycaster::RaycastTop(gameObject().GetWorld(), position);
    event.pointerCurrentRaycast = RefOf(hit);
    if (GameObject* press = event.pointerPress.Get()) {
        Send<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(event); });
        // A click needs the release point to lead to the same object that was pressed. OnPointerUp
        // may have deactivated that object, hence the last test.
        if (!canceled && event.eligibleForClick && FindHandler<IPointerClickHandler>(hit) == press && press->ActiveInHierarchy())
            Send<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(event); });
    }
    if (event.dragging)
        if (GameObject* drag = event.pointerDrag.Get())
            Send<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(event); });
}

} // namespace wg::ui
