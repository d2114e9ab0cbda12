// What a new control of the program's own is before anything is set, read
// by name as a form loader or a condition scheme reads it: its class name
// and parent class (language files are chosen by them) and its published
// defaults.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "controls/BitCheckBox.h"
#include "controls/DBLabel.h"
#include "controls/GSpeedButton.h"
#include "controls/LookupTestForm.h"
#include "controls/QvRadioButton.h"
#include "controls/QvSpinEdit.h"
#include "support/VariantPrinting.h"
#include "vcl/PropAccess.h"
#include "vcl/VclTestKit.h"

namespace qvn {
namespace {

struct DefaultsCase {
    const char* className;
    const char* parentClass;
    TControl* (*make)(TComponent* owner);
    // Published property and its value on a new control; Empty for an object
    // property: it refers to nothing yet.
    std::vector<std::pair<const char*, Variant>> published;
};

template <typename T>
TControl* Make(TComponent* owner)
{
    return new T(owner);
}

const Variant kTrue("True");
const Variant kFalse("False");
const Variant kNothing;

const DefaultsCase kDefaults[] = {
    {"TDBLabel", "TLabel", Make<TDBLabel>,
     {{"Caption", Variant(TDBLabel::kDefaultCaption)},
      {"AutoAlign", kTrue},
      {"AutoCaption", kTrue},
      {"Gap", Variant(4)},
      {"Pos", Variant("psLeft")},
      {"FocusControl", kNothing}}},
    {"TBitCheckBox", "TCustomControl", Make<TBitCheckBox>,
     {{"Width", Variant(97)},
      {"Height", Variant(17)},
      {"State", Variant("cbUnchecked")},
      {"Alignment", Variant("taRightJustify")},
      {"TabStop", kTrue},
      {"ParentCtl3D", kTrue},
      {"CheckedNumGlyphs", Variant(1)}}},
    {"TQvRadioButton", "TButtonControl", Make<TQvRadioButton>,
     {{"Width", Variant(113)}, {"Height", Variant(17)}, {"TabStop", kFalse}}},
    {"TGSpeedButton", "TSpeedButton", Make<TGSpeedButton>, {{"NumGlyphs", Variant(1)}}},
    {"TF2Button", "TGSpeedButton", Make<TF2Button>,
     {{"Flat", kTrue},
      {"GlyphIndex", Variant(8)},
      {"Caption", Variant("")},
      {"AutoAlign", kTrue},
      {"Gap", Variant(2)},
      {"F2Control", kNothing}}},
    {"TQvSpinEdit", "TSpinEdit", Make<TQvSpinEdit>, {}},
};

class ControlDefaultsTest : public test::VclTest, public ::testing::WithParamInterface<DefaultsCase> {
protected:
    void SetUp() override { form = NewShownForm<test::TLookupForm>("DefaultsForm"); }
    test::TLookupForm* form = nullptr;
};

TEST_P(ControlDefaultsTest, NewControlAnswersItsClassAndPublishedDefaults)
{
    const DefaultsCase& c = GetParam();
    TControl* control = c.make(form);
    control->SetParent(form);
    EXPECT_EQ(control->ClassName(), c.className);
    ASSERT_NE(control->ClassInfo().Parent(), nullptr);
    EXPECT_EQ(control->ClassInfo().Parent()->Name(), c.parentClass);
    for (const auto& [name, value] : c.published) {
        const TPropInfo* prop = FindPropInfo(control, name);
        ASSERT_NE(prop, nullptr) << name << " is not published";
        if (prop->Kind == TTypeKind::tkClass)
            EXPECT_EQ(GetObjectPropByName(control, name), nullptr) << name;
        else
            EXPECT_EQ(GetPropValue(control, name), value) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Controls, ControlDefaultsTest, ::testing::ValuesIn(kDefaults),
                         [](const ::testing::TestParamInfo<DefaultsCase>& info) { return std::string(info.param.className); });

}  // namespace
}  // namespace qvn
