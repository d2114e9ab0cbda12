// The selection panel's layouts: the frame of the two inner panels for each
// style, the range edits side by side or stacked, the list with its buttons,
// which parts show, and the exchange of the panel's size with the size kept
// for the other layout family.

#include "controls/GSpeedButton.h"
#include "controls/SelectPnl.h"
#include "platform/ScopeExit.h"
#include "vcl/TextMetrics.h"

namespace qvn {
namespace {

// Measures text in the control's own font. The result sizes the type check box and sets the frame
// top for the user-choice style.
int TextWidthIn(const TControl& control, const std::string& text)
{
    return CurrentTextMetrics().TextWidth(*control.Font(), text);
}

int TextHeightIn(const TControl& control, const std::string& text)
{
    return CurrentTextMetrics().TextHeight(*control.Font(), text);
}

// Moves a control to a new corner and keeps its current width and height.
void Place(TControl* control, int left, int top) { control->SetBounds(left, top, control->Width(), control->Height()); }

}  // namespace

// Runs at once and never nests: moving a part may resize the panel's children, not the panel.
void TSelectPanel::Relayout()
{
    // LayoutFor sets layingOut_ for as long as it runs, so a Resize raised by one of its SetBounds
    // calls returns here. SizeTypeCheck runs first so the check box has its size before LayoutFor
    // places it.
    if (layingOut_ || IsDestroying()) return;
    SizeTypeCheck();
    LayoutFor(style_);
}

void TSelectPanel::Resize()
{
    // The inner panels are fitted to the new size before the base class's own resize handling
    // runs.
    Relayout();
    TGroupBox::Resize();
}

void TSelectPanel::FontChanged()
{
    TGroupBox::FontChanged();
    // While itemList_ is still null, the relayout is skipped, because every layout reaches into
    // the inner controls.
    if (itemList_ != nullptr) Relayout();
}

void TSelectPanel::Loaded()
{
    TGroupBox::Loaded();
    Relayout();
}

int TSelectPanel::CaptionHeight() const { return TextHeightIn(*this, Caption()); }

void TSelectPanel::SizeTypeCheck()
{
    const std::string caption = typeCheck_->Caption();
    // The box is 24 pixels wider and 2 pixels taller than its caption. For example, a caption 60
    // wide and 13 high gives a box of 84 by 15.
    typeCheck_->SetBounds(typeCheck_->Left(), typeCheck_->Top(), TextWidthIn(*typeCheck_, caption) + 24,
                          TextHeightIn(*typeCheck_, caption) + 2);
}

void TSelectPanel::LayoutFor(TSelectStyle style)
{
    layingOut_ = true;
    // The ScopeExit clears layingOut_ even if a layout step throws, so a later Relayout is not
    // blocked.
    const ScopeExit restore([&] { layingOut_ = false; });
    switch (style) {
    case sp_Range:
        typeCheck_->Hide();
        // The range panel goes in front, 3 pixels below the caption, with a margin of its bevel
        // plus 2.
        PlaceFrames(rangePanel_, listPanel_, CaptionHeight() + 3, rangePanel_->BevelWidth() + 2);
        if (useVertical_)
            LayoutVerticalRange();
        else
            LayoutHorizontalRange();
        break;
    case sp_Discrete:
        typeCheck_->Hide();
        PlaceFrames(listPanel_, rangePanel_, CaptionHeight() + 3, listPanel_->BevelWidth() + 2);
        LayoutList();
        break;
    case sp_UserChoice:
        typeCheck_->Show();
        Place(typeCheck_, 16, CaptionHeight() + 1);
        // The frames start 2 pixels below the check box's caption, and userChoice_ picks the front
        // panel. Both inner layouts run, so SwitchVisibility can show either panel without another
        // layout. In this style the range is always stacked.
        PlaceFrames(userChoice_ ? rangePanel_ : listPanel_, userChoice_ ? listPanel_ : rangePanel_,
                    TextHeightIn(*typeCheck_, typeCheck_->Caption()) + typeCheck_->Top() + 2, 2);
        LayoutVerticalRange();
        LayoutList();
        break;
    }
}

// The front panel gets the frame (2 from the left, top given, bottomMargin
// above the bottom, as wide less the same margin); the other one shares it.
void TSelectPanel::PlaceFrames(TPanel* front, TPanel* back, int top, int margin)
{
    const int left = 2;
    // For example, a panel 300 by 120 with top 16 and margin 4 puts the front frame at (2,16), 294
    // wide and 100 high.
    front->SetBounds(left, top, Width() - left - margin, Height() - top - margin);
    // The back panel gets the same rectangle, so showing it in place of the front needs no new
    // bounds.
    back->SetBoundsRect(front->BoundsRect());
}

void TSelectPanel::LayoutHorizontalRange()
{
    TLabel& bl = *beginLabel_;
    bl.SetCaption(WordAt(*beginWords_, 0, beginLabel_));
    // The begin label is centred vertically on the edit's height. The side-by-side layout uses
    // word 0 of each word list, and the stacked layout uses word 1.
    Place(&bl, 2, (rangePanel_->Height() - beginEdit_->Height()) / 2);
    const int top = bl.Top();
    const int endLabelWidth = endLabel_->Width();
    int w = 0;
    // w is the width left for both edits once the labels, buttons and gaps are taken out. For
    // example, a panel 400 wide, label at 2 and 40 wide, buttons 20, end label 30: w is 280, so
    // each edit is 139.
    if (canOpenWin_)
        w = rangePanel_->Width() - bl.Left() - bl.Width() - beginButton_->Width() - endLabelWidth - endButton_->Width() - 8;
    else
        w = rangePanel_->Width() - bl.Left() - bl.Width() - endLabelWidth - 4;
    beginEdit_->SetBounds(bl.Left() + bl.Width() + 1, top, w / 2 - 1, beginEdit_->Height());
    if (canOpenWin_) Place(beginButton_, beginEdit_->Left() + beginEdit_->Width() + 2, top);
    endLabel_->SetCaption(WordAt(*finalWords_, 0, endLabel_));
    Place(endLabel_, canOpenWin_ ? beginButton_->Left() + beginButton_->Width() + 2 : beginEdit_->Left() + beginEdit_->Width() + 4,
          top);
    endEdit_->SetBounds(endLabel_->Left() + endLabel_->Width() + 2, top, beginEdit_->Width(), endEdit_->Height());
    if (canOpenWin_) Place(endButton_, endEdit_->Left() + endEdit_->Width() + 2, top);
}

void TSelectPanel::LayoutVerticalRange()
{
    TLabel& bl = *beginLabel_;
    bl.SetCaption(WordAt(*beginWords_, 1, beginLabel_));
    // The spare height is split into three equal gaps. For example, a panel 80 high with two
    // 21-high edits gives g = 12, the begin row at 12 and the end row at 45.
    const int g = (rangePanel_->Height() - beginEdit_->Height() - endEdit_->Height()) / 3;
    Place(&bl, 2, g);
    const int width = canOpenWin_ ? rangePanel_->Width() - bl.Left() - bl.Width() - beginButton_->Width() - 4
                                  : rangePanel_->Width() - bl.Left() - bl.Width() - 2;
    beginEdit_->SetBounds(bl.Left() + bl.Width() + 2, bl.Top(), width, beginEdit_->Height());
    if (canOpenWin_) Place(beginButton_, beginEdit_->Left() + beginEdit_->Width() + 1, bl.Top());
    endLabel_->SetCaption(WordAt(*finalWords_, 1, endLabel_));
    Place(endLabel_, bl.Left(), g + bl.Top() + beginEdit_->Height());
    endEdit_->SetBounds(beginEdit_->Left(), endLabel_->Top(), beginEdit_->Width(), endEdit_->Height());
    if (canOpenWin_) Place(endButton_, beginButton_->Left(), endLabel_->Top());
}

void TSelectPanel::LayoutList()
{
    // The lookup button's room is kept even while it is hidden.
    itemList_->SetBounds(itemList_->Left(), 0, listPanel_->Width() - itemList_->Left() - listButton_->Width() - 3,
                         listPanel_->Height());
    // The three buttons form a column just right of the list, each directly below the one before.
    Place(listButton_, itemList_->Width() + 2, itemList_->Top());
    Place(deleteButton_, listButton_->Left(), listButton_->Top() + listButton_->Height());
    Place(clearButton_, listButton_->Left(), deleteButton_->Top() + deleteButton_->Height());
}

// ---- visibility and size -----------------------------------------------------------

void TSelectPanel::SwitchVisibility(TSelectStyle style)
{
    if (Designing()) return;
    typeCheck_->SetVisible(style == sp_UserChoice);
    // The range panel shows for sp_Range, or for user choice while the box is checked. Otherwise
    // the list panel shows.
    const bool range = style == sp_Range || (typeCheck_->Visible() && typeCheck_->Checked());
    rangePanel_->SetVisible(range);
    listPanel_->SetVisible(!range);
    if (ComponentState() != 0) Relayout();
}

bool TSelectPanel::ParentLoading() const
{
    const TWinControl* parent = Parent();
    // The panel counts as loading only while its parent has both the loading and the reading
    // state.
    return parent != nullptr && parent->HasState(csLoading) && parent->HasState(csReading);
}

void TSelectPanel::SwapSize()
{
    if (ParentLoading()) return;
    const int width = Width(), height = Height();
    // The current size and the stored size trade places, so changing back restores the earlier
    // size. For example, 300 by 60 with 300 by 120 stored becomes 300 by 120, and 300 by 60 is
    // stored.
    SetBounds(Left(), Top(), otherWidth_, otherHeight_);
    otherWidth_ = width;
    otherHeight_ = height;
}

void TSelectPanel::SetStyle(TSelectStyle style)
{
    if (style < sp_Range || style > sp_UserChoice) return;
    TSelectStyle next = style;
    bool accept = true;
    if (!Designing()) OnStyleChanging(this, style_, next, accept);
    // The handler may rewrite next or refuse the change, so next is checked again.
    if (!accept || next < sp_Range || next > sp_UserChoice) return;
    SwitchVisibility(next);
    // Sizes swap only across the range and list families. Discrete to user choice keeps the size,
    // while range to discrete swaps it.
    const bool familyChanges = next != style_ && (next == sp_Range || style_ == sp_Range);
    if (familyChanges && !useVertical_ && !HasState(csLoading)) SwapSize();
    SizeTypeCheck();
    LayoutFor(next);
    const TSelectStyle old = style_;
    if (!Designing()) OnStyleChange(this, old, next);
    // style_ changes last, so the OnStyleChange handler still reads the old style from the panel.
    style_ = next;
}

void TSelectPanel::SetUseVertical(bool on)
{
    // Toggling swaps the size, so the side-by-side and the stacked range each keep their own size.
    if (on == useVertical_ || style_ != sp_Range) return;
    useVertical_ = on;
    if (!HasState(csLoading)) SwapSize();
    Relayout();
}

}  // namespace qvn
