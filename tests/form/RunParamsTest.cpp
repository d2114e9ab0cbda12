/*
 * Tests ApplyRunParams on a started two-panel form. The run parameters arrive as a nested Variant,
 * and their mode decides whether the OK button is clicked, whether an auto-run is left pending and
 * whether the submit notice shows. Values given by control name are written into the matching
 * controls before any click. Unsuitable values are refused with W;000014, while a malformed outer
 * shape is ignored without a message. Form() replaces the OK button's handler with a log entry, so
 * a click shows up in form->log.
 */
#include <gtest/gtest.h>

#include "controls/OrinListView.h"
#include "controls/OrinMaskEdit.h"
#include "form/JobFormFixture.h"
#include "platform/CodePage.h"
#include "support/ProcessState.h"
#include "vcl/Button.h"
#include "vcl/ComboBox.h"
#include "vcl/MaskEdit.h"

namespace qvn::test {
namespace {

// The run parameters as the controller passes them: [False, [mode, [byName, values]]].
Variant RunParams(int mode, bool byName, const Variant& values)
{
    // Example: RunParams(1, true, v) gives [false, [1, [true, v]]], so the mode sits at [1][0] and
    // the by-name flag at [1][1][0].
    return VarArrayOf({Variant(false), VarArrayOf({Variant(mode), VarArrayOf({Variant(byName), values})})});
}

// [names, values]: names as [caption, control name].
Variant ByName(std::initializer_list<std::pair<const char*, Variant>> entries)
{
    // Each name is a pair whose second element is the control to fill. The first element is always
    // the fixed text "caption". Names and values are matched by position.
    std::vector<Variant> names, values;
    for (const auto& [name, value] : entries) {
        names.push_back(VarArrayOf({Variant("caption"), Variant(name)}));
        values.push_back(value);
    }
    return VarArrayOf({VarArrayOf(names), VarArrayOf(values)});
}

class RunParamsTest : public ReadyFormTest {
protected:
    TfrmTwoPanels* Form()
    {
        auto* form = StartedForm<TfrmTwoPanels>();
        // The click only logs "btnOk", so the tests can count clicks without running the form's
        // job. An "AutoRun <mode>" entry in the log is added by the form itself.
        form->btnOk->OnClick = TNotifyEvent::From([form](TObject*) { form->log.push_back("btnOk"); });
        return form;
    }
};

TEST_F(RunParamsTest, TheModeDecidesWhatRuns)
{
    const Variant values = ByName({{"sp01", VarArrayOf({Variant("\x04"), Variant("S1"), Variant("S9")})}});
    struct Case {
        int mode;
        std::vector<std::string> log;
        bool pending;
        bool notice;
    };
    // Mode 0 fills the values but neither clicks nor leaves a run pending. Modes 1 and 2 click OK
    // and differ only in the submit notice. Mode 5 logs the form's own auto-run instead of a
    // click.
    const Case cases[] = {
        {0, {}, false, true},
        {1, {"btnOk"}, true, true},
        {2, {"btnOk"}, true, false},
        {5, {"AutoRun 5"}, true, false},
    };
    for (const Case& c : cases) {
        auto* form = Form();
        form->ApplyRunParams(RunParams(c.mode, true, values));
        EXPECT_EQ(form->log, c.log) << c.mode;
        EXPECT_EQ(form->AutoRunPending(), c.pending) << c.mode;
        EXPECT_EQ(form->ShowSubmitNotice(), c.notice) << c.mode;
        // Every mode leaves the form converted.
        EXPECT_TRUE(form->Converted());
        // Each case gets a fresh form, so one mode's log and pending flag never carry over to the
        // next.
        FreeComponent(form);
    }
}

TEST_F(RunParamsTest, ValuesByNameAreWrittenIntoTheControlsBeforeTheRun)
{
    auto* form = Form();
    // The combo is added after the form has started, so the lookup by name must cover controls
    // created later.
    auto* combo = new TComboBox(form);
    combo->SetName("cbo03");
    combo->SetParent(form->tsOption1);
    combo->Items()->Add("supplier");
    combo->Items()->Add("employee");
    std::string printDateAtClick, beginAtClick;
    // The texts are captured inside the click, which proves the values were in place before the
    // run, not merely after it.
    form->btnOk->OnClick = TNotifyEvent::From([&](TObject*) {
        printDateAtClick = form->edPrintDate->Text();
        beginAtClick = form->sp01->BeginEdit()->Text();
    });
    form->ApplyRunParams(RunParams(
        1, true,
        ByName({{"sp01", VarArrayOf({Variant("\x04"), Variant("S1"), Variant("S9")})},
                {"sp02", VarArrayOf({Variant("\x05"), VarArrayOf({Variant("E01"), Variant("Li"), Variant("B")})})},
                {"cbo03", Variant(1)},
                {"edPrintDate", Variant("2004/02/03")}})));
    EXPECT_EQ(beginAtClick, "S1");
    EXPECT_EQ(printDateAtClick, "2004/02/03");
    EXPECT_EQ(form->sp01->EndEdit()->Text(), "S9");
    // sp02 gets a list rather than a range: it leaves range mode and holds one item, with the
    // triple's second element "Li" as its first sub-item.
    ASSERT_FALSE(form->sp02->IsRangeMode());
    ASSERT_EQ(form->sp02->ItemList()->Items()->Count(), 1);
    EXPECT_EQ(form->sp02->ItemList()->Items()->Item(0)->SubItems()->Strings(0), "Li");
    EXPECT_EQ(combo->ItemIndex(), 1);
}

TEST_F(RunParamsTest, UnsuitableRunValuesAreRefusedWithW000014)
{
    // Each case is refused: an unknown control, a label, a plain text or a one-element array for a
    // panel, names without values, and a pair that is not [names, values].
    const Variant cases[] = {
        ByName({{"spMissing", Variant("x")}}),
        ByName({{"lblToday", Variant("x")}}),   // a label takes no value
        ByName({{"sp01", Variant("flat text")}}),
        ByName({{"sp01", VarArrayOf({Variant("\x07")})}}),
        VarArrayOf({VarArrayOf({Variant("sp01")})}),  // no values
        VarArrayOf({Variant(1), Variant(2)}),
    };
    for (const Variant& values : cases) {
        auto* form = Form();
        form->ApplyRunParams(RunParams(1, true, values));
        // The code is recorded exactly once, and MessageCodes ends each code with "; ".
        EXPECT_EQ(form->MessageCodes(), "W;000014; ") << VarDebugText(values);
        EXPECT_TRUE(form->log.empty()) << VarDebugText(values);
        EXPECT_FALSE(form->AutoRunPending());
        FreeComponent(form);
    }
}

TEST_F(RunParamsTest, ValuesInOrderGoToTheForm)
{
    auto* form = Form();
    // With byName false, the values go to the form as given; applied counts both elements, and
    // mode 5 still starts the auto-run.
    form->ApplyRunParams(RunParams(5, false, VarArrayOf({Variant("a"), Variant("b")})));
    EXPECT_EQ(form->applied, 2);
    EXPECT_EQ(form->log, std::vector<std::string>{"AutoRun 5"});
}

TEST_F(RunParamsTest, TheUnattendedPathConvertsTheCaptionOnceUnderBig5)
{
    // A Big5 interface over a GB database: the program's name arrives in GB and is brought to Big5
    // once, when it is read; the run path must not convert it again.
    ScopedProcessCodePage codePage(CP_BIG5);
    // UI code page 950 over database code page 936 makes GetDataConversion return 2, as asserted
    // below.
    install.WriteFile("client/ZentorC.ini", "[CodePage]\nUICodePage=950\nDBCodePage=936\n[Server Information]\n"
                                            "ComputerName=10.0.0.5\nServerPort=211\n");
    // The first element written back by CheckValue is the program's name, which becomes the
    // caption base.
    validator->WriteBack("CheckValue", 4, VarArrayOf({Variant("应付账款"), Variant(), Variant(), Variant(), Variant("Y")}));
    auto* form = Form();
    ASSERT_EQ(form->GetDataConversion(), 2);
    const std::string big5Name = form->QvConverter()->GBToBig5("应付账款");
    // If the conversion left the text unchanged, the checks below could not tell one conversion
    // from two.
    ASSERT_NE(big5Name, "应付账款");
    form->ApplyRunParams(RunParams(0, true, ByName({{"sp01", VarArrayOf({Variant("\x04"), Variant(""), Variant("")})}})));
    EXPECT_EQ(form->CaptionBase(), big5Name);
    // The company name from the system info is appended in brackets.
    EXPECT_EQ(form->Caption(), big5Name + "[ACME]");
    robot.ExpectErrorDialog();
    form->ShowMessageString("E;000006");
    // Error dialogs take the form's caption, so a second conversion would show here too.
    EXPECT_EQ(robot.LastDialog()->Caption, big5Name + "[ACME]");
}

TEST_F(RunParamsTest, MalformedRunParametersChangeNothing)
{
    // The outer shape is broken in each case: no second element, Null, a string, a non-numeric
    // mode, Null or empty values. Unlike the W;000014 cases, these leave no message at all.
    const Variant cases[] = {
        VarArrayOf({Variant(false)}),
        VarArrayOf({Variant(false), Variant::Null()}),
        VarArrayOf({Variant(false), Variant("1")}),
        VarArrayOf({Variant(false), VarArrayOf({Variant("mode?")})}),
        VarArrayOf({Variant(false), VarArrayOf({Variant(1), Variant::Null()})}),
        VarArrayOf({Variant(false), VarArrayOf({Variant(1), VarArrayOf({Variant(true), Variant()})})}),
    };
    for (const Variant& params : cases) {
        auto* form = Form();
        form->ApplyRunParams(params);
        EXPECT_TRUE(form->log.empty()) << VarDebugText(params);
        EXPECT_FALSE(form->AutoRunPending());
        EXPECT_EQ(form->MessageCodes(), "");
        FreeComponent(form);
    }
}

}  // namespace
}  // namespace qvn::test
