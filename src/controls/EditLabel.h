#pragma once
// The caption label an edit carries with it: a label named "EditLabel",
// owned by the edit, placed beside it (LabelPosition, LabelSpacing) and
// following its parent, visibility and enabled state. Shared by the edits
// that have one; the edit forwards its changes here.

#include <string>

#include "vcl/Label.h"
#include "vcl/PropTable.h"

namespace qvn {

enum TLabelPosition { lpAbove, lpBelow, lpLeft, lpRight };

class TEditLabelBinding {
public:
    // Creates the label, owned by edit.
    explicit TEditLabelBinding(TWinControl& edit);

    TLabel* Label() const { return label_; }
    std::string Caption() const;
    void SetCaption(const std::string& caption);
    TLabelPosition Position() const { return position_; }
    void SetPosition(TLabelPosition position);  // values outside the enumeration are ignored
    int Spacing() const { return spacing_; }
    void SetSpacing(int spacing);  // negative values are ignored

    // Moves the label beside the edit (its size unchanged).
    void Place();
    // Takes the edit's parent, visibility and enabled state.
    void FollowEdit();
    // The edit heard that component goes away; forgets the label when it is the one.
    void Forget(const TComponent* component);

private:
    TWinControl& edit_;
    TLabel* label_;
    TLabelPosition position_ = lpLeft;
    int spacing_ = 4;
};

// An edit class with its caption label: Edit with the label following it.
// Edits that carry more parts beside the label (a lookup button) extend
// PartsFollowEdit and PlaceParts.
template <typename Edit>
class TLabelledEdit : public Edit {
public:
    explicit TLabelledEdit(TComponent* owner) : Edit(owner), label_(*this) { label_.Place(); }

    // nullptr once the label was freed elsewhere.
    TLabel* EditLabel() const { return label_.Label(); }
    std::string LabelCaption() const { return label_.Caption(); }
    void SetLabelCaption(const std::string& caption) { label_.SetCaption(caption); }
    TLabelPosition LabelPosition() const { return label_.Position(); }
    void SetLabelPosition(TLabelPosition position) { label_.SetPosition(position); }
    int LabelSpacing() const { return label_.Spacing(); }
    void SetLabelSpacing(int spacing) { label_.SetSpacing(spacing); }

    void SetParent(TWinControl* parent) override
    {
        Edit::SetParent(parent);
        PartsFollowEdit();
    }

protected:
    // The parts take the edit's parent, visibility and enabled state, and their places.
    virtual void PartsFollowEdit() { label_.FollowEdit(); }
    // The parts move beside the edit.
    virtual void PlaceParts() { label_.Place(); }

    void BoundsChanged(bool moved, bool resized) override
    {
        Edit::BoundsChanged(moved, resized);
        PlaceParts();
    }
    void VisibleChanged() override
    {
        Edit::VisibleChanged();
        PartsFollowEdit();
    }
    void EnabledChanged() override
    {
        Edit::EnabledChanged();
        PartsFollowEdit();
    }
    void Notification(TComponent* component, TOperation operation) override
    {
        Edit::Notification(component, operation);
        if (operation == TOperation::opRemove) label_.Forget(component);
    }

private:
    TEditLabelBinding label_;
};

// The label's published properties: Caption (the label's text, not the
// edit's), LabelPosition and LabelSpacing.
template <typename T>
void PublishEditLabel(TPropTable& t)
{
    AddStrProp<T, &T::LabelCaption, &T::SetLabelCaption>(t, "Caption", "TCaption");
    AddEnumProp<T, &T::LabelPosition, &T::SetLabelPosition>(t, "LabelPosition", "TLabelPosition",
                                                            {"lpAbove", "lpBelow", "lpLeft", "lpRight"})
        .WithDefault(lpLeft);
    AddIntProp<T, &T::LabelSpacing, &T::SetLabelSpacing>(t, "LabelSpacing").WithDefault(4);
}

}  // namespace qvn
