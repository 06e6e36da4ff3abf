/*
 * Places elements in rows, columns or grids from their preferred sizes. FindChildrenElements can
 * fill the element list, and UpdateLayout then runs the group's own UpdateLayoutUtil and raises
 * onLayoutUpdated. The extendable image listens to that event and resizes itself to the group's
 * total width. The UpdateLayotAlign methods call LayOut directly, so they move elements without
 * raising the event.
 */
#include "game/ui/layout/LayoutGroups.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"
#include "game/utils/Extensions.h"

namespace wg {

std::vector<Base*> IBaseLayoutGroup::activeElements() const {
    std::vector<Base*> out;
    for (Base* e : elements)
        if (e && e->gameObject().ActiveSelf()) out.push_back(e);
    return out;
}

void IBaseLayoutGroup::FindChildrenElements() {
    elements.clear();
    for (Transform* child : Extensions::GetChilds(transform())) {
        // Inactive children are left out of the list itself, so one activated later joins the
        // layout only after another search.
        if (!child->gameObject().ActiveSelf()) continue;
        if (Base* base = child->gameObject().GetComponent<Base>()) elements.push_back(base);
    }
}

void IBaseLayoutGroup::UpdateLayout() {
    UpdateLayoutUtil();
    onLayoutUpdated.Invoke();
}

// --- horizontal

float BaseHorizontalLayoutGroup::GetTotalWidth() const {
    const std::vector<Base*> active = activeElements();
    // Also keeps the unsigned size() - 1 below from wrapping round on an empty row.
    if (active.empty()) return 0.0f;
    float width = spacing * static_cast<float>(active.size() - 1);
    for (const Base* e : active) width += e->GetPreferredWidth();
    return width;
}

void BaseHorizontalLayoutGroup::LayOut(Align alignment) {
    if (alignment == Align::Top || alignment == Align::Bottom) return;
    const float total = GetTotalWidth();
    const float start = alignment == Align::Left ? 0.0f : alignment == Align::Center ? -total / 2.0f : -total;
    // startOffset shifts the whole row and is not part of the total width.
    float x = start + startOffset;
    for (Base* e : activeElements()) {
        const float w = e->GetPreferredWidth();
        // Positions refer to element centres. Widths 100 and 60 with spacing 10 make 170; centred,
        // the row starts at -85 and the elements land at -35 and 55.
        e->SetAnchoredPositionX(x + w / 2.0f);
        x += w + spacing;
    }
}

// --- vertical

float BaseVerticalLayoutGroup::GetTotalHeight() const {
    float height = 0.0f;
    int count = 0;
    for (const Base* e : elements) {
        // Null entries take neither height nor spacing, matching the skip in LayOut.
        if (!e) continue;
        height += e->GetPreferredHeight();
        ++count;
    }
    return count > 0 ? height + spacing * static_cast<float>(count - 1) : 0.0f;
}

float BaseVerticalLayoutGroup::GetPreferredWidthOfGroup() const {
    float width = 0.0f;
    for (const Base* e : elements)
        if (e) width = std::max(width, e->GetPreferredWidth());
    return width;
}

void BaseVerticalLayoutGroup::LayOut(Align alignment) {
    if (alignment == Align::Left || alignment == Align::Right) return;
    const float total = GetTotalHeight();
    // y is the upper edge of the next element and moves down. Heights 40 and 20 with spacing 10
    // make 70; Center starts at 35 and gives 15 and -25, while Bottom starts at 70 and gives 50
    // and 10.
    float y = alignment == Align::Top ? 0.0f : alignment == Align::Center ? total / 2.0f : total;
    for (Base* e : elements) {
        if (!e) continue;
        const float h = e->GetPreferredHeight();
        e->SetAnchoredPositionY(y - h / 2.0f);
        y -= h + spacing;
    }
}

// --- linear vertical

float LinearVerticalLayoutGroup::GetPreferredWidthOfGroup() const {
    float width = 0.0f;
    for (const Base* e : elements)
        if (e) width = std::max(width, e->GetPreferredWidth());
    return width;
}

void LinearVerticalLayoutGroup::UpdateLayoutUtil() {
    float y = 0.0f;
    for (Base* e : elements) {
        if (!e) continue;
        // The element is set at y itself, not half its height lower as in the vertical group.
        // Heights 40 and 20 with spacing 10 give 0 and -50.
        e->SetAnchoredPositionY(y);
        y -= e->GetPreferredHeight() + spacing;
    }
}

// --- matrix

int BaseMatrixLayoutGroup::Rows() const {
    if (columns <= 0 || elements.empty()) return 0;
    const int n = static_cast<int>(elements.size());
    // Integer division rounded up: 7 elements in 3 columns give (7 + 2) / 3 = 3 rows. Null entries
    // count too.
    return (n + columns - 1) / columns;
}

float BaseMatrixLayoutGroup::GetTotalWidth() const {
    // Element 0 sets the cell size, so without it the grid has no size and LayOut leaves the
    // others where they are.
    if (columns <= 0 || elements.empty() || !elements.front()) return 0.0f;
    return elements.front()->GetPreferredWidth() * static_cast<float>(columns) + spacing * static_cast<float>(columns - 1);
}

float BaseMatrixLayoutGroup::GetTotalHeight() const {
    const int rows = Rows();
    if (rows == 0 || !elements.front()) return 0.0f;
    return elements.front()->GetPreferredHeight() * static_cast<float>(rows) + verticalSpacing * static_cast<float>(rows - 1);
}

void BaseMatrixLayoutGroup::PrintPreferredWidth() const {
    Log::Info(TextFormat::Concat("BaseMatrixLayoutGroup ", gameObject().Name(), ": preferred width ",
                                 TextFormat::Number(GetTotalWidth())));
}

void BaseMatrixLayoutGroup::LayOut(Align alignment) {
    if (alignment == Align::Top || alignment == Align::Bottom) return;
    if (Rows() == 0 || !elements.front()) return;
    const float w0 = elements.front()->GetPreferredWidth();
    const float h0 = elements.front()->GetPreferredHeight();
    const float width = GetTotalWidth();
    const float startX = alignment == Align::Left ? 0.0f : alignment == Align::Center ? -width / 2.0f : -width;
    // The alignment affects x only; vertically the grid is centred on 0.
    const float startY = GetTotalHeight() / 2.0f;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        Base* e = elements[i];
        // A null entry leaves its cell empty, because column and row come from the index.
        if (!e) continue;
        const int column = static_cast<int>(i) % columns;
        const int row = static_cast<int>(i) / columns;
        // Three 100 by 50 elements in 2 columns with both spacings 10 make a 210 by 110 grid.
        // Centred, it starts at (-105, 55), and element 2, in column 0 of row 1, lands at (-55,
        // -30).
        e->SetAnchoredPosition({startX + (spacing + w0) * static_cast<float>(column) + e->GetPreferredWidth() / 2.0f,
                                startY - (verticalSpacing + h0) * static_cast<float>(row) - e->GetPreferredHeight() / 2.0f});
    }
}

// --- extendable background

void BaseHorizontalLayoutExtendableImage::Awake() {
    if (!layoutGroup) return;
    // The subscribed group is remembered apart from the public field, so OnDestroy unsubscribes
    // from the right one even if layoutGroup was changed.
    _listening = layoutGroup;
    _listeningObject = layoutGroup->GetObjectRef();
    _listening->onLayoutUpdated.Subscribe<&BaseHorizontalLayoutExtendableImage::OnLayoutUpdated>(this);
}

void BaseHorizontalLayoutExtendableImage::OnDestroy() {
    // The reference is tested before the pointer is used, as the group may be destroyed before its
    // background.
    if (_listening && _listeningObject.IsAlive() && !_listening->IsDestroyRequested())
        _listening->onLayoutUpdated.Unsubscribe<&BaseHorizontalLayoutExtendableImage::OnLayoutUpdated>(this);
    _listening = nullptr;
}

void BaseHorizontalLayoutExtendableImage::OnLayoutUpdated() {
    // With minSize 200 and additionalSize 40, a group 150 wide gives 200 and one 180 wide gives
    // 220.
    if (layoutGroup) SetRectWidth(std::max(minSize, layoutGroup->GetTotalWidth() + additionalSize));
}

} // namespace wg
