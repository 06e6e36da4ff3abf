#pragma once
// Lightweight layout groups: told when to lay out, they place their elements by anchored position
// from the elements' preferred sizes (Base::GetPreferredWidth/Height) and then announce it, so a
// background can stretch to fit.
//
//   horizontal   active elements in one row; W = sum of widths + spacing between them; starts at
//                0 (Left), -W/2 (Center), -W (Right); Top and Bottom lay nothing out
//   vertical     every element (inactive ones keep their place) in one column, from H/2 (Center)
//   linear       every element from y = 0 downwards, no alignment
//   matrix       every element in a grid of `columns` columns and ceil(n / columns) rows, each
//                cell sized like element 0; an empty group or 0 columns lays out nothing
#include <vector>

#include "engine/core/ObjectRef.h"
#include "game/framework/Multicast.h"
#include "game/ui/Base.h"

namespace wg {

class IBaseLayoutGroup : public Base {
public:
    enum class Align { Left = 0, Center = 1, Right = 2, Top = 3, Bottom = 4 };

    std::string_view TypeName() const override = 0;
    std::unique_ptr<Component> CloneComponent() const override = 0;

    float startOffset = 0.0f;
    float spacing = 0.0f;
    Align align = Align::Center;
    std::vector<Base*> elements;
    Multicast<> onLayoutUpdated;

    // The elements whose own object is active, in order.
    std::vector<Base*> activeElements() const;
    // elements = the Base behaviours of the active direct children, in sibling order.
    void FindChildrenElements();
    // Lays out, then raises onLayoutUpdated (also when the alignment lays nothing out).
    void UpdateLayout();
    virtual float GetPreferredWidthOfGroup() const = 0;

protected:
    IBaseLayoutGroup() = default;
    // A copy has no listeners.
    IBaseLayoutGroup(const IBaseLayoutGroup& other)
        : Base(other), startOffset(other.startOffset), spacing(other.spacing), align(other.align), elements(other.elements) {}
    virtual void UpdateLayoutUtil() = 0;
};

class BaseHorizontalLayoutGroup : public IBaseLayoutGroup {
    WG_COMPONENT(BaseHorizontalLayoutGroup)

public:
    BaseHorizontalLayoutGroup() = default;
    BaseHorizontalLayoutGroup(const BaseHorizontalLayoutGroup& other) = default;

    // 0 without active elements.
    float GetTotalWidth() const;
    float GetPreferredWidthOfGroup() const override { return GetTotalWidth(); }
    void UpdateLayotAlignLeft() { LayOut(Align::Left); }
    void UpdateLayotAlignCenter() { LayOut(Align::Center); }
    void UpdateLayotAlignRight() { LayOut(Align::Right); }

protected:
    void UpdateLayoutUtil() override { LayOut(align); }

private:
    void LayOut(Align alignment);
};

class BaseVerticalLayoutGroup : public IBaseLayoutGroup {
    WG_COMPONENT(BaseVerticalLayoutGroup)

public:
    BaseVerticalLayoutGroup() = default;
    BaseVerticalLayoutGroup(const BaseVerticalLayoutGroup& other) = default;

    float GetTotalHeight() const;
    float GetPreferredWidthOfGroup() const override;
    void UpdateLayotAlignTop() { LayOut(Align::Top); }
    void UpdateLayotAlignCenter() { LayOut(Align::Center); }
    void UpdateLayotAlignBottom() { LayOut(Align::Bottom); }

protected:
    void UpdateLayoutUtil() override { LayOut(align); }

private:
    void LayOut(Align alignment);
};

class LinearVerticalLayoutGroup : public IBaseLayoutGroup {
    WG_COMPONENT(LinearVerticalLayoutGroup)

public:
    LinearVerticalLayoutGroup() = default;
    LinearVerticalLayoutGroup(const LinearVerticalLayoutGroup& other) = default;
    float GetPreferredWidthOfGroup() const override;

protected:
    void UpdateLayoutUtil() override;
};

class BaseMatrixLayoutGroup : public IBaseLayoutGroup {
    WG_COMPONENT(BaseMatrixLayoutGroup)

public:
    BaseMatrixLayoutGroup() = default;
    BaseMatrixLayoutGroup(const BaseMatrixLayoutGroup& other) = default;

    int columns = 1;
    float verticalSpacing = 0.0f;

    int Rows() const;
    float GetTotalWidth() const;
    float GetTotalHeight() const;
    float GetPreferredWidthOfGroup() const override { return GetTotalWidth(); }
    float GetPreferredHeightOfGroup() const { return GetTotalHeight(); }
    void UpdateLayotAlignLeft() { LayOut(Align::Left); }
    void UpdateLayotAlignCenter() { LayOut(Align::Center); }
    void UpdateLayotAlignRight() { LayOut(Align::Right); }
    void PrintPreferredWidth() const;

protected:
    void UpdateLayoutUtil() override { LayOut(align); }

private:
    void LayOut(Align alignment);
};

// A background whose width follows a horizontal group: max(minSize, group width + additionalSize).
class BaseHorizontalLayoutExtendableImage : public Base {
    WG_COMPONENT(BaseHorizontalLayoutExtendableImage)

public:
    BaseHorizontalLayoutExtendableImage() = default;
    BaseHorizontalLayoutExtendableImage(const BaseHorizontalLayoutExtendableImage& other) = default;

    BaseHorizontalLayoutGroup* layoutGroup = nullptr;
    float minSize = 0.0f;
    float additionalSize = 0.0f;

    void OnLayoutUpdated();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    BaseHorizontalLayoutGroup* _listening = nullptr;
    ObjectRef _listeningObject;
};

} // namespace wg
