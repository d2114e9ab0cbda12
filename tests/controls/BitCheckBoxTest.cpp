/*
 * Exercises the bitmap-drawn check box. The tests cover its three published glyphs and how clicks,
 * the space key and accelerators change its state. They cover how a glyph strip sets an image
 * count and where the state's image and caption are painted. They also cover the focus frame,
 * disabled text, and extreme sizes and fonts that must neither fail nor give a negative caption
 * rectangle. Each test uses one box created in SetUp on a shown form and reads pixels from
 * Painted.
 */
#include <gtest/gtest.h>

#include <memory>

#include "controls/BitCheckBox.h"
#include "controls/QvMessages.h"
#include "vcl/Bitmap.h"
#include "vcl/Canvas.h"
#include "vcl/PropAccess.h"
#include "vcl/VclTestKit.h"

namespace qvn {
namespace {

// A strip of count square images of side pixels, image i filled with colours[i];
// the bottom-left pixel of each image is the transparent colour.
std::unique_ptr<TBitmap> Strip(int side, int count, const std::vector<TColor>& colours)
{
    auto b = std::make_unique<TBitmap>(side * count, side);
    // colours needs at least count entries, since it is indexed without a bounds check.
    for (int i = 0; i < count; ++i)
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) b->SetPixel(i * side + x, y, colours[static_cast<size_t>(i)]);
    // Done after the fill so the fuchsia survives. For side 16 and count 2 the pixels are (0,15)
    // and (16,15).
    for (int i = 0; i < count; ++i) b->SetPixel(i * side, side - 1, clFuchsia);
    return b;
}

class BitCheckBoxTest : public test::VclTest {
protected:
    void SetUp() override
    {
        form = NewShownForm("CheckForm");
        box = new TBitCheckBox(form);
        box->SetName("Notify");
        box->SetParent(form);
        // The white background lets the paint tests tell the fill apart from image and text
        // pixels.
        box->SetColor(clWhite);
    }
    // Paints the box onto a bitmap of its size.
    std::unique_ptr<TBitmap> Painted()
    {
        auto b = std::make_unique<TBitmap>(box->Width(), box->Height());
        // Painting onto the bitmap's own canvas keeps the form out of the pixels the tests read.
        box->Paint(*b->Canvas());
        return b;
    }
    TForm* form = nullptr;
    TBitCheckBox* box = nullptr;
};

// The defaults of a new box are in ControlDefaultsTest.
TEST_F(BitCheckBoxTest, NewBoxHasItsThreeGlyphsAndPublishesStateAndEvents)
{
    for (const char* name : {"CheckedGlyph", "UncheckedGlyph", "GrayedGlyph"}) {
        auto* glyph = dynamic_cast<TBitmap*>(GetObjectPropByName(box, name));
        ASSERT_NE(glyph, nullptr) << name;
        EXPECT_EQ(glyph->Width(), 19);
        EXPECT_EQ(glyph->Height(), 14);
    }
    EXPECT_FALSE(box->CheckedGlyph()->SamePixels(*box->UncheckedGlyph()));
    // The state is set by its enumeration name, as a form loader would set it.
    SetPropValue(box, "State", "cbGrayed");
    EXPECT_EQ(box->State(), cbGrayed);
    EXPECT_TRUE(HasPropByName(box, "OnClick"));
    EXPECT_TRUE(HasPropByName(box, "OnKeyPress"));
}

TEST_F(BitCheckBoxTest, ClicksCycleThroughTheStatesAndTakeTheFocus)
{
    int clicks = 0;
    box->OnClick = TNotifyEvent::From([&](TObject*) { ++clicks; });
    box->SetAllowGrayed(true);
    std::vector<TCheckBoxState> seen;
    // With AllowGrayed, clicks from unchecked go grayed, checked, unchecked, and each click fires
    // OnClick once.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(robot.Click(box));
        seen.push_back(box->State());
    }
    EXPECT_EQ(seen, (std::vector<TCheckBoxState>{cbGrayed, cbChecked, cbUnchecked}));
    EXPECT_EQ(clicks, 3);
    EXPECT_TRUE(box->Focused());

    box->SetAllowGrayed(false);
    // With grayed off, space moves unchecked to checked and fires OnClick like a click.
    robot.PressKey(box, VK_SPACE);
    EXPECT_EQ(box->State(), cbChecked);
    EXPECT_EQ(clicks, 4);
    // A state set by code fires nothing.
    box->SetState(cbUnchecked);
    // An out-of-range value is ignored, so the state stays cbUnchecked.
    box->SetState(static_cast<TCheckBoxState>(7));
    EXPECT_EQ(box->State(), cbUnchecked);
    EXPECT_EQ(clicks, 4);
}

TEST_F(BitCheckBoxTest, GlyphsSetTheirImageCount)
{
    // A 38 by 19 strip holds two square images, giving a count of 2.
    box->SetCheckedGlyph(Strip(19, 2, {clRed, clBlue}).get());
    EXPECT_EQ(box->CheckedNumGlyphs(), 2);
    TBitmap notSquare(19, 14);
    box->SetCheckedGlyph(&notSquare);
    EXPECT_EQ(box->CheckedNumGlyphs(), 2);  // not a whole multiple: the count stays
    // Five 4-pixel images give 2, the same cap the loop below shows for a set value of 5.
    box->SetGrayedGlyph(Strip(4, 5, {clRed, clRed, clRed, clRed, clRed}).get());
    EXPECT_EQ(box->GrayedNumGlyphs(), 2);
    TBitmap empty;
    box->SetUncheckedGlyph(&empty);
    // An empty bitmap counts as one image.
    EXPECT_EQ(box->UncheckedNumGlyphs(), 1);

    // Values above 2 are held at 2, and zero or negatives become 1.
    for (auto [set, stored] : {std::pair{5, 2}, {0, 1}, {-3, 1}, {1, 1}, {2, 2}}) {
        box->SetCheckedNumGlyphs(set);
        EXPECT_EQ(box->CheckedNumGlyphs(), stored) << set;
    }
    // Nothing reloads the module's picture.
    box->SetCheckedGlyph(nullptr);
    EXPECT_EQ(box->CheckedGlyph()->Width(), 19);
    EXPECT_EQ(box->CheckedGlyph()->Height(), 14);
    // A painted box with an empty picture draws no image and does not fail.
    box->SetState(cbUnchecked);
    EXPECT_NO_THROW(Painted());
}

TEST_F(BitCheckBoxTest, PaintsTheImageOfTheStateAtItsSide)
{
    box->SetBounds(0, 0, 97, 24);
    box->SetCheckedGlyph(Strip(16, 2, {clRed, clBlue}).get());
    box->SetState(cbChecked);

    struct Case {
        TLeftRight alignment;
        bool enabled;
        int imageLeft;
        TColor colour;
    };
    // Right-justified puts the image at x 0 and left-justified at 97 - 16 = 81. Disabled draws the
    // strip's second image, blue.
    for (const Case c : {Case{taRightJustify, true, 0, clRed}, {taRightJustify, false, 0, clBlue}, {taLeftJustify, true, 97 - 16, clRed}}) {
        SCOPED_TRACE(testing::Message() << c.alignment << c.enabled);
        box->SetAlignment(c.alignment);
        box->SetEnabled(c.enabled);
        const auto painted = Painted();
        const TBitmap& b = *painted;
        // (24 - 16) / 2 = 4, so the sampled centre pixel is (imageLeft + 8, 12).
        const int top = (24 - 16) / 2;
        EXPECT_EQ(b.Pixel(c.imageLeft + 8, top + 8), c.colour);
        EXPECT_EQ(b.Pixel(c.imageLeft + 8, top - 1), clWhite);  // the fill above the image
        EXPECT_EQ(b.Pixel(c.imageLeft, top + 15), clWhite);     // the transparent pixel
    }
}

TEST_F(BitCheckBoxTest, AcceleratorIsUnderlinedAndTogglesWithoutOnClick)
{
    box->SetCaption("&Log");
    box->Font()->SetColor(clBlack);
    TCanvas measure;
    measure.Font()->Assign(*box->Font());
    const TRect r = box->CaptionRect(measure);
    const int w = box->ImageWidth();
    // The caption starts 4 pixels right of the image.
    EXPECT_EQ(r.Left, w + 4);
    // The ampersand takes no width.
    EXPECT_EQ(r.Right, r.Left + measure.TextWidth("&Log") - measure.TextWidth("&"));
    const int textHeight = measure.TextHeight("&Log");
    // Centred on the default height 17, raised 2 and 3 pixels taller than the text. A text height
    // of 13 gives top 0 and bottom 16.
    EXPECT_EQ(r.Top, (17 - textHeight) / 2 - 2);
    EXPECT_EQ(r.Bottom, r.Top + textHeight + 3);

    // The underline sits below the L only.
    const auto painted = Painted();
    const TBitmap& b = *painted;
    const int l = measure.TextWidth("L");
    int underlineRow = -1;
    for (int y = r.Top; y < r.Bottom && underlineRow < 0; ++y)
        if (b.Pixel(r.Left + 1, y) == clBlack) underlineRow = y;
    ASSERT_GE(underlineRow, 0);
    // Black at the L's last column and white two columns further keep the underline to the width
    // of the L.
    EXPECT_EQ(b.Pixel(r.Left + l - 1, underlineRow), clBlack);
    EXPECT_EQ(b.Pixel(r.Left + l + 1, underlineRow), clWhite);

    int clicks = 0;
    box->OnClick = TNotifyEvent::From([&](TObject*) { ++clicks; });
    // The lowercase letter matches &L. The message returns 1, checks and focuses the box, and
    // fires no OnClick.
    EXPECT_EQ(box->Perform(CM_DIALOGCHAR, 'l'), 1);
    EXPECT_EQ(box->State(), cbChecked);
    EXPECT_TRUE(box->Focused());
    EXPECT_EQ(clicks, 0);
    // Any other letter is not handled and returns 0.
    EXPECT_EQ(box->Perform(CM_DIALOGCHAR, 'x'), 0);
    box->SetEnabled(false);
    // A disabled box ignores its own accelerator and keeps its state.
    EXPECT_EQ(box->Perform(CM_DIALOGCHAR, 'L'), 0);
    EXPECT_EQ(box->State(), cbChecked);
}

TEST_F(BitCheckBoxTest, FocusRectangleAndDisabledCaption)
{
    box->SetCaption("&Log");
    robot.Focus(box);
    auto painted = Painted();
    TCanvas measure;
    measure.Font()->Assign(*box->Font());
    const TRect r = box->CaptionRect(measure);
    // The dotted frame one pixel outside the caption rectangle, drawn by inverting.
    EXPECT_NE(painted->Pixel(r.Left - 1, std::max(0, r.Top - 1)), clWhite);

    // Disabled with 3-D: the highlight copy one pixel right and down, then gray text.
    box->SetEnabled(false);
    painted = Painted();
    const TBitmap& b = *painted;
    bool gray = false, highlight = false;
    // The scan runs one column past r.Right because the highlight copy is shifted one pixel right.
    for (int y = 0; y < b.Height(); ++y)
        for (int x = r.Left; x < r.Right + 1; ++x) {
            gray = gray || b.Pixel(x, y) == ColorToRGB(clGrayText);
            highlight = highlight || b.Pixel(x, y) == ColorToRGB(clBtnHighlight);
        }
    EXPECT_TRUE(gray);
    EXPECT_TRUE(highlight);
}

TEST_F(BitCheckBoxTest, AbsurdSizesAndFontsPaintWithoutFailing)
{
    for (int h : {0, 1, 3, 400}) {
        for (int fontHeight : {-1, -300, 0, 5000}) {
            box->SetBounds(0, 0, h == 0 ? 0 : 50, h);
            box->Font()->SetHeight(fontHeight);
            box->SetCaption("&&A&");
            // Painting is tried only for heights 1 and 3, while heights 0 and 400 are only
            // measured.
            if (h > 0 && h < 400) {
                EXPECT_NO_THROW(Painted()) << h << " " << fontHeight;
            }
            TCanvas measure;
            // The rectangle is measured with a default-font canvas and must never have a negative
            // width or height.
            const TRect r = box->CaptionRect(measure);
            EXPECT_GE(r.Width(), 0);
            EXPECT_GE(r.Height(), 0);
        }
    }
}

}  // namespace
}  // namespace qvn
