/*
 * Draws and lays out a panel control. Frame3D paints one-pixel rings inward and shrinks the
 * rectangle it is given. Paint chains Frame3D for the outer bevel, the border and the inner bevel,
 * then places the caption in what remains. AdjustClientRect insets by the same widths, so aligned
 * children fill the area inside the frame. The frame setters ignore values that are out of range
 * or unchanged; otherwise they call FrameChanged, which realigns the children before repainting.
 */
#include "vcl/Panel.h"

#include <algorithm>

#include "vcl/AccelText.h"
#include "vcl/PropTable.h"

namespace qvn {
namespace {

// Shrinks r by `by` pixels on every side; an axis that would invert collapses to its midpoint, so
// (0,0,10,10) inset by 6 gives (5,5,5,5).
TRect Inset(const TRect& r, int by)
{
    TRect out = Rect(r.Left + by, r.Top + by, r.Right - by, r.Bottom - by);
    // Frames wider than the panel leave an empty area in its middle, never a negative one.
    if (out.Right < out.Left) out.Left = out.Right = (r.Left + r.Right) / 2;
    if (out.Bottom < out.Top) out.Top = out.Bottom = (r.Top + r.Bottom) / 2;
    return out;
}

// The names are indexed by TBevelCut ordinal, so this order must stay that of the enum; both bevel
// properties share the list.
const std::vector<std::string> kBevelCuts = {"bvNone", "bvLowered", "bvRaised", "bvSpace"};

}  // namespace

void Frame3D(TCanvas& canvas, TRect& rect, TColor topColor, TColor bottomColor, int width)
{
    // Each pass draws one ring and insets rect by 1, so rect ends width pixels smaller per side;
    // the loop stops early once rect is empty.
    for (int i = 0; i < width && rect.Width() > 0 && rect.Height() > 0; ++i) {
        canvas.Pen()->SetColor(topColor);
        canvas.MoveTo(rect.Left, rect.Bottom - 1);
        canvas.LineTo(rect.Left, rect.Top);
        canvas.LineTo(rect.Right, rect.Top);
        canvas.Pen()->SetColor(bottomColor);
        canvas.MoveTo(rect.Right - 1, rect.Top + 1);
        canvas.LineTo(rect.Right - 1, rect.Bottom - 1);
        canvas.LineTo(rect.Left, rect.Bottom - 1);
        // The left edge starts at this pixel in topColor; repainting it in bottomColor gives the
        // corner to the bottom-right half.
        canvas.SetPixel(rect.Left, rect.Bottom - 1, bottomColor);
        rect = Inset(rect, 1);
    }
}

QVN_DEFINE_CLASS_INFO(TCustomPanel, TCustomControl)

QVN_DEFINE_CLASS_INFO(TPanel, TCustomPanel, [](TPropTable& t) {
    control_props::Align(t);
    AddEnumProp<TCustomPanel, &TCustomPanel::Alignment, &TCustomPanel::SetAlignment>(
        t, "Alignment", "TAlignment", {"taLeftJustify", "taRightJustify", "taCenter"});
    AddEnumProp<TCustomPanel, &TCustomPanel::BevelInner, &TCustomPanel::SetBevelInner>(t, "BevelInner", "TPanelBevel", kBevelCuts);
    AddEnumProp<TCustomPanel, &TCustomPanel::BevelOuter, &TCustomPanel::SetBevelOuter>(t, "BevelOuter", "TPanelBevel", kBevelCuts);
    AddIntProp<TCustomPanel, &TCustomPanel::BevelWidth, &TCustomPanel::SetBevelWidth>(t, "BevelWidth", "TBevelWidth");
    AddIntProp<TCustomPanel, &TCustomPanel::BorderWidth, &TCustomPanel::SetBorderWidth>(t, "BorderWidth", "TBorderWidth");
    AddEnumProp<TCustomPanel, &TCustomPanel::BorderStyle, &TCustomPanel::SetBorderStyle>(t, "BorderStyle", "TBorderStyle",
                                                                                         {"bsNone", "bsSingle"});
    control_props::Caption(t);
    control_props::Color(t);
    control_props::Font(t);
    control_props::ParentColor(t);
    control_props::ParentFont(t);
    control_props::ParentShowHint(t);
    control_props::ClickEvents(t);
    control_props::MouseEvents(t);
    control_props::OnResize(t);
})

TCustomPanel::TCustomPanel(TComponent* owner) : TCustomControl(owner)
{
    // Lets the panel hold child controls; the button-face colour and the 185 by 41 size are the
    // starting values.
    SetControlStyle(ControlStyle() + TControlStyle{csAcceptsControls});
    SetColor(clBtnFace);
    SetBounds(0, 0, 185, 41);
}

// Realign lets aligned children refit to the new AdjustClientRect; Invalidate then repaints the
// frame.
void TCustomPanel::FrameChanged()
{
    Realign();
    Invalidate();
}

void TCustomPanel::SetBevelInner(TBevelCut cut)
{
    // Values outside bvNone..bvSpace are ignored, as is the current value, so nothing is relaid
    // out without a change.
    if (cut < bvNone || cut > bvSpace || cut == bevelInner_) return;
    bevelInner_ = cut;
    FrameChanged();
}

void TCustomPanel::SetBevelOuter(TBevelCut cut)
{
    if (cut < bvNone || cut > bvSpace || cut == bevelOuter_) return;
    bevelOuter_ = cut;
    FrameChanged();
}

void TCustomPanel::SetBevelWidth(int w)
{
    // A width of 0 or less becomes 1, so a bevel that is on always takes at least one pixel.
    w = std::clamp(w, 1, kMaxCoord);
    if (w == bevelWidth_) return;
    bevelWidth_ = w;
    FrameChanged();
}

void TCustomPanel::SetBorderWidth(int w)
{
    w = ClampSize(w);
    if (w == borderWidth_) return;
    borderWidth_ = w;
    FrameChanged();
}

void TCustomPanel::SetBorderStyle(TBorderStyle style)
{
    if ((style != bsNone && style != bsSingle) || style == borderStyle_) return;
    borderStyle_ = style;
    FrameChanged();
}

void TCustomPanel::SetAlignment(TAlignment a)
{
    if (a < taLeftJustify || a > taCenter || a == alignment_) return;
    alignment_ = a;
    // Alignment moves only the caption, so it repaints without realigning children.
    Invalidate();
}

TRect TCustomPanel::ClientRect() const
{
    const TRect full = TCustomControl::ClientRect();
    // The single border takes 2 pixels per side off the size while the origin stays at 0,0: a full
    // area of 185 by 41 gives (0,0,181,37).
    return borderStyle_ == bsSingle ? Rect(0, 0, Inset(full, 2).Width(), Inset(full, 2).Height()) : full;
}

void TCustomPanel::AdjustClientRect(TRect& rect) const
{
    // This inset matches what Paint draws: the border plus bevelWidth_ for each bevel that is on.
    // With border 2 and two bevels of width 3 the inset is 8.
    int size = borderWidth_;
    if (bevelOuter_ != bvNone) size += bevelWidth_;
    if (bevelInner_ != bvNone) size += bevelWidth_;
    rect = Inset(rect, size);
}

TRect TCustomPanel::DisplayRect() const
{
    TRect r = ClientRect();
    AdjustClientRect(r);
    return r;
}

void TCustomPanel::Paint(TCanvas& canvas)
{
    canvas.Font()->Assign(*Font());
    TRect r = ClientRect();
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(Color());
    canvas.FillRect(r);
    // Lowered puts the shadow top-left and raised puts it bottom-right; bvSpace uses Color() for
    // both edges, reserving space with no visible line.
    auto bevel = [&](TBevelCut cut) {
        if (cut == bvNone) return;
        const TColor top = cut == bvLowered ? clBtnShadow : cut == bvRaised ? clBtnHighlight : Color();
        const TColor bottom = cut == bvLowered ? clBtnHighlight : cut == bvRaised ? clBtnShadow : Color();
        Frame3D(canvas, r, top, bottom, bevelWidth_);
    };
    bevel(bevelOuter_);
    // Each Frame3D call shrinks r, so the outer bevel, the border and the inner bevel nest in that
    // order and the caption gets the rest.
    Frame3D(canvas, r, Color(), Color(), borderWidth_);
    bevel(bevelInner_);
    const std::string shown = StripAccelChars(Caption());
    if (shown.empty()) return;
    const int w = canvas.TextWidth(shown);
    int x = r.Left;
    if (alignment_ == taRightJustify) x = r.Right - w;
    // Centred text with r.Left 2, width 181 and text 41 wide gives x = 2 + (181 - 41) / 2 = 72.
    if (alignment_ == taCenter) x = r.Left + (r.Width() - w) / 2;
    // A clear brush keeps the fill behind the glyphs; vertically the caption is centred in r
    // whatever the alignment.
    canvas.Brush()->SetStyle(bsClear);
    canvas.TextOut(x, r.Top + (r.Height() - canvas.TextHeight(shown)) / 2, shown);
}

}  // namespace qvn
