/*
 * Implements a page control and its tab sheets. Each sheet keeps a pageControl_ back pointer, and
 * the control keeps pages_ in order plus activePage_; a sheet joins or leaves only through
 * SetParent, which calls InsertPage and RemovePage so that parent, list and back pointer stay in
 * step. SetActivePage switches directly, while ChangePageByUser wraps it in OnChanging and
 * OnChange for clicks, Ctrl+Tab and accelerators. Tab geometry is measured from the captions and
 * the control's font on each call and counts only sheets whose tab is visible. Several steps hold
 * a link from Link() and stop when it reports the control gone after a handler has run.
 */
#include "vcl/PageControl.h"

#include <algorithm>

#include "vcl/AccelText.h"
#include "vcl/Form.h"
#include "vcl/ImageList.h"
#include "vcl/PropTable.h"

namespace qvn {
namespace {

// The padding added to a caption's width; DrawTab puts half of it before the text.
constexpr int kTabTextMargin = 12;
constexpr int kBorder = 4;
constexpr int kTabStripTop = 2;

}  // namespace

// ---- TTabSheet -------------------------------------------------------------

QVN_DEFINE_CLASS_INFO(TTabSheet, TWinControl, [](TPropTable& t) {
    control_props::Caption(t);
    control_props::Font(t);
    AddIntProp<TTabSheet, &TTabSheet::ImageIndex, &TTabSheet::SetImageIndex>(t, "ImageIndex", "TImageIndex");
    AddIntProp<TTabSheet, &TTabSheet::PageIndex, &TTabSheet::SetPageIndex>(t, "PageIndex");
    control_props::ParentFont(t);
    control_props::ParentShowHint(t);
    AddBoolProp<TTabSheet, &TTabSheet::TabVisible, &TTabSheet::SetTabVisible>(t, "TabVisible");
    control_props::ClickEvents(t);
    AddEventProp<TTabSheet, &TTabSheet::OnHide>(t, "OnHide");
    control_props::MouseEvents(t);
    control_props::OnResize(t);
    AddEventProp<TTabSheet, &TTabSheet::OnShow>(t, "OnShow");
})

TTabSheet::TTabSheet(TComponent* owner) : TWinControl(owner)
{
    // Sheets accept child controls, start hidden and fill the client area; the page control shows
    // the active one.
    SetControlStyle(ControlStyle() + TControlStyle{csAcceptsControls});
    TControl::SetVisible(false);
    SetAlign(alClient);
}

TTabSheet::~TTabSheet()
{
    // pageControl_ is cleared first, so the dying sheet no longer counts as a page of that control
    // and SetActivePage, reached from RemovePage, rejects it.
    if (pageControl_ != nullptr) {
        TPageControl* pc = pageControl_;
        pageControl_ = nullptr;
        pc->RemovePage(this);
    }
}

void TTabSheet::SetPageControl(TPageControl* pageControl) { SetParent(pageControl); }

void TTabSheet::SetParent(TWinControl* parent)
{
    auto* pc = dynamic_cast<TPageControl*>(parent);
    // The sheet leaves its old control first, which may choose another active page, then is
    // reparented, then joins the new control at the end. Setting the same control again does not
    // insert it twice, and any other parent leaves the sheet without a page control.
    if (pageControl_ != nullptr && pageControl_ != pc) {
        TPageControl* old = pageControl_;
        pageControl_ = nullptr;
        old->RemovePage(this);
    }
    TWinControl::SetParent(parent);
    if (pc != nullptr && pageControl_ != pc) {
        pageControl_ = pc;
        pc->InsertPage(this);
    }
}

int TTabSheet::PageIndex() const
{
    if (pageControl_ == nullptr) return -1;
    const auto& pages = pageControl_->pages_;
    return static_cast<int>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::SetPageIndex(int index)
{
    // Without a page control this does nothing; MovePage clamps the index.
    if (pageControl_ != nullptr) pageControl_->MovePage(this, index);
}

void TTabSheet::SetTabVisible(bool on)
{
    if (on == tabVisible_) return;
    tabVisible_ = on;
    if (pageControl_ != nullptr) pageControl_->TabVisibilityChanged(this);
}

int TTabSheet::TabIndex() const
{
    // Only sheets with a tab are counted: with A (tab), B (no tab), C (tab), C's TabIndex is 1.
    if (pageControl_ == nullptr || !tabVisible_) return -1;
    int index = 0;
    for (const TTabSheet* p : pageControl_->pages_) {
        if (p == this) return index;
        if (p->tabVisible_) ++index;
    }
    return -1;
}

void TTabSheet::VisibleChanged()
{
    TWinControl::VisibleChanged();
    // OnShow or OnHide fires after the base class has handled the change, according to the new
    // visibility.
    if (Visible())
        OnShow(this);
    else
        OnHide(this);
}

// ---- TPageControl ----------------------------------------------------------

QVN_DEFINE_CLASS_INFO(TPageControl, TWinControl, [](TPropTable& t) {
    AddObjectProp<TPageControl, &TPageControl::ActivePage, &TPageControl::SetActivePage>(t, "ActivePage", "TTabSheet");
    control_props::Align(t);
    control_props::Font(t);
    AddBoolProp<TPageControl, &TPageControl::HotTrack, &TPageControl::SetHotTrack>(t, "HotTrack");
    AddObjectProp<TPageControl, &TPageControl::Images, &TPageControl::SetImages>(t, "Images", "TCustomImageList");
    AddBoolProp<TPageControl, &TPageControl::MultiLine, &TPageControl::SetMultiLine>(t, "MultiLine");
    control_props::ParentFont(t);
    control_props::ParentShowHint(t);
    AddEnumProp<TPageControl, &TPageControl::Style, &TPageControl::SetStyle>(t, "Style", "TTabStyle",
                                                                           {"tsTabs", "tsButtons", "tsFlatButtons"});
    AddIntProp<TPageControl, &TPageControl::TabHeight, &TPageControl::SetTabHeight>(t, "TabHeight", "Smallint");
    AddIntProp<TPageControl, &TPageControl::TabIndex, &TPageControl::SetTabIndex>(t, "TabIndex");
    AddEnumProp<TPageControl, &TPageControl::TabPosition, &TPageControl::SetTabPosition>(
        t, "TabPosition", "TTabPosition", {"tpTop", "tpBottom", "tpLeft", "tpRight"});
    AddIntProp<TPageControl, &TPageControl::TabWidth, &TPageControl::SetTabWidth>(t, "TabWidth", "Smallint");
    AddEventProp<TPageControl, &TPageControl::OnChange>(t, "OnChange");
    AddEventProp<TPageControl, &TPageControl::OnChanging>(t, "OnChanging", "TTabChangingEvent");
    control_props::MouseEvents(t);
    control_props::OnResize(t);
})

TPageControl::TPageControl(TComponent* owner) : TWinControl(owner), canvas_(std::make_unique<TCanvas>())
{
    SetTabStop(true);
    // The default size is 289 by 193.
    SetBounds(0, 0, 289, 193);
}

TPageControl::~TPageControl()
{
    // Clearing the back pointers keeps sheets destroyed later from calling RemovePage on this
    // destroyed control.
    for (TTabSheet* p : pages_) p->pageControl_ = nullptr;
    pages_.clear();
    activePage_ = nullptr;
}

TCanvas* TPageControl::Canvas() const
{
    // The canvas font is copied from the control's font on every call, so measurements follow font
    // changes.
    canvas_->Font()->Assign(*Font());
    return canvas_.get();
}

TTabSheet* TPageControl::Pages(int index) const
{
    if (index < 0 || index >= PageCount()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return pages_[static_cast<size_t>(index)];
}

void TPageControl::InsertPage(TTabSheet* page)
{
    // The sheet is appended last. A sheet that joins with its tab hidden, or while the control is
    // being destroyed, is not made active.
    pages_.push_back(page);
    // The first page of a control that shows none becomes the shown one.
    if (activePage_ == nullptr && page->tabVisible_ && !IsDestroying())
        SetActivePage(page);
    else
        Invalidate();
}

void TPageControl::RemovePage(TTabSheet* page)
{
    // The successor is chosen before erasing because FindNextPage needs the page's position. For
    // the only tab-visible sheet, FindNextPage returns that sheet itself, which becomes nullptr
    // here.
    TTabSheet* next = page == activePage_ ? FindNextPage(page, true, true) : activePage_;
    if (next == page) next = nullptr;
    pages_.erase(std::remove(pages_.begin(), pages_.end(), page), pages_.end());
    if (page == activePage_) {
        // Clearing activePage_ first makes SetActivePage see no old page, so it neither hides the
        // removed sheet nor moves focus.
        activePage_ = nullptr;
        if (!IsDestroying()) SetActivePage(next);
    }
    Invalidate();
}

void TPageControl::MovePage(TTabSheet* page, int index)
{
    auto it = std::find(pages_.begin(), pages_.end(), page);
    if (it == pages_.end()) return;
    pages_.erase(it);
    // The index is clamped after erasing: with three sheets, index 99 becomes 2, the last place.
    // The active page stays the same.
    index = std::clamp(index, 0, static_cast<int>(pages_.size()));
    pages_.insert(pages_.begin() + index, page);
    Invalidate();
}

void TPageControl::TabVisibilityChanged(TTabSheet* page)
{
    // A hidden tab on the active page moves to the next sheet that has a tab, or to none.
    if (page == activePage_ && !page->tabVisible_) {
        // A shown page without a tab could not be left again by the user: show the next tab's page.
        TTabSheet* next = FindNextPage(page, true, true);
        SetActivePage(next != page ? next : nullptr);
    } else if (activePage_ == nullptr && page->tabVisible_) {
        SetActivePage(page);
    }
    Invalidate();
}

void TPageControl::SetActivePage(TTabSheet* page)
{
    // Sheets of other controls and the page already active are ignored.
    if (page != nullptr && page->pageControl_ != this) return;
    if (page == activePage_) return;
    TTabSheet* old = activePage_;
    if (old != nullptr) {
        // Keep the focus on this control rather than losing it with the hidden sheet.
        TCustomForm* form = GetParentForm(this);
        // Focus inside the sheet being left moves to the page control before that sheet is hidden.
        if (form != nullptr && form->ActiveControl() != nullptr && old->ContainsControl(form->ActiveControl()) &&
            CanFocus())
            SetFocus();
    }
    activePage_ = page;
    const TControlLink alive = Link();
    // The new sheet is shown before the old one is hidden. Its OnShow handler may free this
    // control, so the link is checked, and the old sheet is hidden only if it still belongs here
    // and did not become active again.
    if (page != nullptr) page->Show();
    if (!alive) return;
    if (old != nullptr && old->pageControl_ == this && old != activePage_) old->Hide();
    Invalidate();
}

void TPageControl::SetActivePageIndex(int index)
{
    // An out-of-range index hides the current page and shows none.
    SetActivePage(index >= 0 && index < PageCount() ? pages_[static_cast<size_t>(index)] : nullptr);
}

int TPageControl::TabCount() const
{
    return static_cast<int>(std::count_if(pages_.begin(), pages_.end(), [](const TTabSheet* p) { return p->tabVisible_; }));
}

TTabSheet* TPageControl::PageForTab(int tabIndex) const
{
    if (tabIndex < 0) return nullptr;
    for (TTabSheet* p : pages_)
        if (p->tabVisible_ && tabIndex-- == 0) return p;
    return nullptr;
}

void TPageControl::SetTabIndex(int index)
{
    // An invalid tab index is ignored, unlike in SetActivePageIndex.
    if (TTabSheet* page = PageForTab(index)) SetActivePage(page);
}

TTabSheet* TPageControl::FindNextPage(TTabSheet* current, bool goForward, bool checkTabVisible) const
{
    const int count = PageCount();
    if (count == 0) return nullptr;
    int start = static_cast<int>(std::find(pages_.begin(), pages_.end(), current) - pages_.begin());
    // When current is not in the list, nullptr included, start is set so the first step lands on
    // the first sheet going forward (count - 1 wraps to 0) or on the last going backward. At most
    // count steps are taken, and current itself can be the result when it is the only match.
    if (start == count) start = goForward ? count - 1 : 0;
    int i = start;
    do {
        i = goForward ? (i + 1) % count : (i + count - 1) % count;
        TTabSheet* page = pages_[static_cast<size_t>(i)];
        if (!checkTabVisible || page->tabVisible_) return page;
    } while (i != start);
    return nullptr;
}

bool TPageControl::CanChange()
{
    // allow starts true, and an OnChanging handler may set it false.
    bool allow = true;
    OnChanging(this, allow);
    return allow;
}

bool TPageControl::ChangePageByUser(TTabSheet* page)
{
    // Null, already active or foreign pages are rejected before OnChanging is asked.
    if (page == nullptr || page == activePage_ || page->pageControl_ != this) return false;
    const TControlLink alive = Link();
    // The checks are repeated because the OnChanging handler may free the control or move the page
    // elsewhere.
    if (!CanChange() || !alive || page->pageControl_ != this) return false;
    SetActivePage(page);
    // OnChange fires only if the control is still alive after the switch.
    if (!alive) return true;
    Change();
    return true;
}

void TPageControl::SelectNextPage(bool goForward, bool checkTabVisible)
{
    // With no page active, FindNextPage starts from the first or last sheet.
    ChangePageByUser(FindNextPage(activePage_, goForward, checkTabVisible));
}

void TPageControl::SetImages(TImageList* images)
{
    if (ReferTo(images_, images)) Invalidate();
}

void TPageControl::Notification(TComponent* component, TOperation operation)
{
    TWinControl::Notification(component, operation);
    ForgetIfFreed(images_, component, operation);
}

void TPageControl::SetTabHeight(int h)
{
    tabHeight_ = std::clamp(h, 0, kMaxTabSide);
    // The height changes the client area, so the sheets are realigned; the width only needs a
    // repaint.
    Realign();
}

void TPageControl::SetTabWidth(int w)
{
    tabWidth_ = std::clamp(w, 0, kMaxTabSide);
    Invalidate();
}

int TPageControl::TabStripHeight() const
{
    // With no tab there is no strip, so the sheets start right at the top border.
    if (TabCount() == 0) return 0;
    return tabHeight_ > 0 ? tabHeight_ : Canvas()->TextHeight("Wg") + 6;
}

TRect TPageControl::TabRect(int tabIndex) const
{
    int left = 2;
    int index = 0;
    for (const TTabSheet* p : pages_) {
        if (!p->tabVisible_) continue;
        // Widths accumulate from x = 2. For captions 30 and 40 wide, tab 0 spans 2 to 44 and tab 1
        // starts at 44 with width 52; a tab index out of range gives an empty rect.
        const int width = tabWidth_ > 0 ? tabWidth_ : Canvas()->TextWidth(p->Caption()) + kTabTextMargin;
        if (index == tabIndex) return Bounds(left, kTabStripTop, width, TabStripHeight());
        left += width;
        ++index;
    }
    return TRect{};
}

int TPageControl::IndexOfTabAt(int x, int y) const
{
    // The result is the first tab whose rect holds the point.
    for (int i = 0; i < TabCount(); ++i)
        if (TabRect(i).Contains(Point(x, y))) return i;
    return -1;
}

void TPageControl::PaintTabs(TCanvas& canvas)
{
    const int active = TabIndex();
    for (int i = 0; i < TabCount(); ++i) DrawTab(canvas, i, TabRect(i), i == active);
}

void TPageControl::DrawTab(TCanvas& canvas, int tabIndex, const TRect& rect, bool active)
{
    // An assigned OnDrawTab replaces the default drawing entirely.
    if (OnDrawTab) {
        OnDrawTab(this, tabIndex, rect, active);
        return;
    }
    // The default draws only the caption, half the margin in from the left and 3 pixels down.
    if (TTabSheet* page = PageForTab(tabIndex)) canvas.TextOut(rect.Left + kTabTextMargin / 2, rect.Top + 3, page->Caption());
}

void TPageControl::AdjustClientRect(TRect& rect) const
{
    // With a 289 by 193 control and a 19-pixel strip, the client area becomes 4, 25 to 285, 189;
    // the clamps keep the rect from inverting when the control is too small.
    rect.Top += TabStripHeight() + kTabStripTop;
    rect.Left += kBorder;
    rect.Top += kBorder;
    rect.Right -= kBorder;
    rect.Bottom -= kBorder;
    if (rect.Right < rect.Left) rect.Right = rect.Left;
    if (rect.Bottom < rect.Top) rect.Bottom = rect.Top;
}

bool TPageControl::DialogKey(Word key, TShiftState shift)
{
    // Ctrl+Tab without Alt switches pages only when the focus is inside this control, and Shift
    // goes backward; any other key goes to the base class.
    if (key == VK_TAB && shift.Contains(ssCtrl) && !shift.Contains(ssAlt)) {
        TCustomForm* form = GetParentForm(this);
        TWinControl* focused = form != nullptr ? form->ActiveControl() : nullptr;
        if (focused != nullptr && ContainsControl(focused)) {
            SelectNextPage(!shift.Contains(ssShift));
            return true;
        }
    }
    return TWinControl::DialogKey(key, shift);
}

bool TPageControl::DialogChar(char key)
{
    // The first tab-visible sheet whose caption accelerator matches takes the key, which is
    // consumed even when OnChanging refuses the change.
    if (CanFocus())
        for (TTabSheet* page : pages_)
            if (page->tabVisible_ && IsAccel(key, page->Caption())) {
                ChangePageByUser(page);
                return true;
            }
    return TWinControl::DialogChar(key);
}

void TPageControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    const TControlLink alive = Link();
    // A click off every tab passes nullptr, which ChangePageByUser ignores; the base handler runs
    // only if the control survived the change.
    if (button == mbLeft) ChangePageByUser(PageForTab(IndexOfTabAt(x, y)));
    if (alive) TWinControl::MouseDown(button, shift, x, y);
}

}  // namespace qvn
