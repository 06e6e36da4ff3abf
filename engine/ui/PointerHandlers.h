#pragma once
// Interfaces a behaviour implements to receive pointer events from the EventSystem. A handler is
// found by walking up from the topmost graphic under the pointer to the first object with an
// active, enabled behaviour implementing the interface; graphics without handlers still block
// what lies beneath them.
//
// Who gets what:
//   down       - the handler of the press at the press point;
//   up         - the object that received the press (down, else click handler), wherever the
//                pointer is when it is released;
//   click      - that object, if the release happens over it (its click handler is the one found
//                at the release point);
//   begin drag, drag, end drag - the drag handler found at the press point, once the pointer has
//                moved by the drag threshold; when it is not the press object, that press turns
//                into a drag: the press object gets its up at once and no click.
#include "engine/ui/PointerEventData.h"

namespace wg::ui {

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& eventData) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& eventData) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& eventData) = 0;
};

} // namespace wg::ui
