/*
 * Tests TSpinEdit on a shown form whose fixture limits the value to 1..31, starts it at 1 and
 * counts OnChange calls. The cases cover how text and value convert both ways with clamping, and
 * arrow-key stepping within the limits and without overflow. They also cover which characters
 * typing accepts, when the limits apply on leaving the control, and access through published
 * properties.
 */
#include <gtest/gtest.h>

#include "vcl/PropAccess.h"
#include "vcl/SpinEdit.h"
#include "VclTestKit.h"

namespace qvn::test {
namespace {

class SpinEditTest : public VclTest {
protected:
    void SetUp() override
    {
        form = NewShownForm("frm");
        spin = new TSpinEdit(form);
        spin->SetName("meDay");
        spin->SetParent(form);
        spin->SetMinValue(1);
        spin->SetMaxValue(31);
        spin->SetValue(1);
        other = new TTestEdit(form, form, "other");
        spin->OnChange = TNotifyEvent::From([this](TObject*) { ++changes; });
    }
    TForm* form = nullptr;
    TSpinEdit* spin = nullptr;
    TTestEdit* other = nullptr;
    int changes = 0;
};

TEST_F(SpinEditTest, ValueAndTextFollowEachOther)
{
    struct Case {
        const char* text;
        int value;
    };
    // Text that does not parse as an int gives 1, the minimum. This includes empty text and a
    // number too large for an int.
    const Case cases[] = {{"7", 7}, {"+8", 8}, {"", 1}, {"abc", 1}, {"99999999999", 1}, {"45", 45}};
    for (const Case& c : cases) {
        spin->SetText(c.text);
        EXPECT_EQ(spin->Value(), c.value) << c.text;
    }
    spin->SetValue(45);
    // Values are clamped into the limits, and the text shows the clamped value.
    EXPECT_EQ(spin->Text(), "31");
    spin->SetValue(-3);
    EXPECT_EQ(spin->Text(), "1");
    spin->SetMinValue(0);
    spin->SetMaxValue(0);  // equal limits: no limits
    spin->SetValue(-300);
    EXPECT_EQ(spin->Text(), "-300");
}

TEST_F(SpinEditTest, ArrowKeysStepWithinTheLimits)
{
    spin->SetIncrement(10);
    // With increment 10, presses from 1 give 11, then 21, then 31, and one step down gives 21.
    // Each of the four presses changed the value, hence four changes.
    robot.PressKey(spin, VK_UP);
    EXPECT_EQ(spin->Value(), 11);
    robot.PressKey(VK_UP);
    robot.PressKey(VK_UP);
    EXPECT_EQ(spin->Value(), 31);
    robot.PressKey(VK_DOWN);
    EXPECT_EQ(spin->Value(), 21);
    EXPECT_EQ(changes, 4);
    spin->SetReadOnly(true);
    robot.PressKey(VK_DOWN);
    EXPECT_EQ(spin->Value(), 21);
    EXPECT_TRUE(spin->Focused()) << "the arrows stay with the spin edit";
    // Equal limits mean no limits. The first step from 21 would pass INT32_MAX and is held there,
    // as is the second.
    spin->SetIncrement(INT32_MAX);
    spin->SetReadOnly(false);
    spin->SetMaxValue(0);
    spin->SetMinValue(0);
    robot.PressKey(VK_UP);
    robot.PressKey(VK_UP);
    EXPECT_EQ(spin->Value(), INT32_MAX) << "no overflow";
}

TEST_F(SpinEditTest, OnlyNumbersCanBeTypedAndLeavingHoldsTheLimits)
{
    // The letter is refused and both digits are kept.
    robot.Type(spin, "4a5");
    EXPECT_EQ(spin->Text(), "45");
    std::string textInOnExit;
    spin->OnExit = TNotifyEvent::From([&](TObject*) { textInOnExit = spin->Text(); });
    robot.Focus(other);
    EXPECT_EQ(textInOnExit, "45") << "OnExit runs before the value is corrected";
    // After OnExit has run, 45 is clamped to the maximum of 31.
    EXPECT_EQ(spin->Text(), "31");
    spin->SetEditorEnabled(false);
    robot.Type(spin, "12");
    EXPECT_EQ(spin->Text(), "31") << "nothing can be typed: the text stays";
}

TEST_F(SpinEditTest, PublishedPropertiesByName)
{
    SetPropPath(spin, "MaxValue", 23);
    SetPropPath(spin, "Value", 40);
    // Value 40 is clamped to the new maximum of 23 before it reaches the text.
    EXPECT_EQ(GetStrPropByName(spin, "Text"), "23");
    SetPropPath(spin, "Text", "5");
    EXPECT_EQ(GetOrdPropByName(spin, "Value"), 5);
    SetPropPath(spin, "MaxLength", 2);
    EXPECT_EQ(spin->MaxLength(), 2);
    // "many" cannot be converted to a number, so the attempt answers false.
    EXPECT_FALSE(TrySetPropPath(spin, "Value", "many"));
    EXPECT_EQ(spin->ClassName(), "TSpinEdit");
    EXPECT_TRUE(spin->InheritsFrom(TCustomEdit::StaticClassInfo()));
}

}  // namespace
}  // namespace qvn::test
