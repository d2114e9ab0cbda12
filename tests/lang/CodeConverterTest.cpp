/*
 * Tests how TCodeConverter chooses its conversions from the client configuration's UI and database
 * code pages and the process code page. It then checks the converter on single values, nested and
 * two-dimensional variant arrays, whole forms, sorted lists and message boxes. Each test calls
 * Configure first and only then builds a converter, and the case loop builds a new converter after
 * every reconfiguration. Conversion kinds are compared as the numbers the converter reports.
 */
#include <gtest/gtest.h>

#include "controls/SelectPnl.h"
#include "lang/CodeConverter.h"
#include "platform/CodePage.h"
#include "support/ErrorOf.h"
#include "support/VariantPrinting.h"
#include "support/ZentorFixture.h"
#include "vcl/Charsets.h"
#include "vcl/Font.h"
#include "vcl/Screen.h"
#include "vcl/VclTestKit.h"
#include "support/ProcessState.h"

namespace qvn {
namespace {

// Code pages chosen by the client configuration of a scratch installation.
class CodeConverterTest : public test::VclTest {
protected:
    // Sets the process code page and writes the configuration file. The database code page
    // defaults to "936" and the system page to CP_GBK, so most tests only choose the UI page.
    void Configure(const std::string& ui, const std::string& db = "936", int systemCodePage = CP_GBK)
    {
        codePage_.Set(systemCodePage);
        install_.WriteFile("client/ZentorC.ini", "[CodePage]\nUICodePage=" + ui + "\nDBCodePage=" + db + "\n");
    }
    test::ScopedProcessCodePage codePage_;
    test::ZentorInstall install_;
};

TEST_F(CodeConverterTest, ConfigurationDecidesTheConversions)
{
    // Each case gives the expected UI and data conversion kinds and whether a translator exists.
    // The same UI and database page on a matching system needs no conversion, and neither does UI
    // 437 on a Latin-1 system.
    struct Case { const char* ui; const char* db; int system; int uiConv; int dataConv; bool translator; };
    const Case cases[] = {
        {"936", "936", CP_GBK, 0, 0, false}, {"950", "936", CP_GBK, 2, 2, true},
        {"936", "950", CP_BIG5, 4, 1, true}, {"437", "936", CP_LATIN1, 0, 0, false},
    };
    for (const auto& c : cases) {
        Configure(c.ui, c.db, c.system);
        TCodeConverter conv(nullptr);
        EXPECT_EQ(conv.UIConversion(), c.uiConv) << c.ui;
        EXPECT_EQ(conv.DataConversion(), c.dataConv) << c.ui;
        EXPECT_EQ(conv.HasTranslator(), c.translator) << c.ui;
    }
}

TEST_F(CodeConverterTest, ValueConversionsOverArrays)
{
    Configure("950", "936");
    TCodeConverter conv(nullptr);
    // One dimension: texts through the library, numbers come back as texts, nested arrays converted.
    const Variant row = VarArrayOf({Variant("应付"), Variant(12), Variant("A01"), VarArrayOf({Variant("供应商")})});
    // The number 12 comes back as the text "12" and "A01" is unchanged, while the nested array is
    // converted like the outer one.
    EXPECT_EQ(conv.DataToUI(row), VarArrayOf({Variant("\xC0\xB3\xA5\x49"), Variant("12"), Variant("A01"),
                                              VarArrayOf({Variant("\xA8\xD1\xC0\xB3\xB0\xD3")})}));
    // Two dimensions keep Empty and Null.
    Variant grid = VarArrayCreate(VarBound{0, 1}, VarBound{0, 1});
    grid(0, 0) = Variant("应付");
    grid(0, 1) = Variant::Null();
    grid(1, 0) = Variant(2.5);
    const Variant out = conv.DataToUI(grid);
    EXPECT_EQ(out(0, 0), Variant("\xC0\xB3\xA5\x49"));
    EXPECT_TRUE(out(0, 1).IsNull());
    EXPECT_TRUE(out(1, 1).IsEmpty());
    EXPECT_EQ(out(1, 0), Variant("2.5"));
    // A Null inside a one-dimensional array: the data-side conversion gives up quietly, the UI side raises.
    const Variant withNull = VarArrayOf({Variant("应付"), Variant::Null()});
    // Equality shows UIToData hands back the whole array unconverted, including its text, instead
    // of raising.
    EXPECT_EQ(conv.UIToData(withNull), withNull);
    EXPECT_THROW(conv.DataToUI(withNull), EVariantError);
    // Back from the database side and single values.
    EXPECT_EQ(conv.UIToData(Variant("\xC0\xB3\xA5\x49")), Variant("应付"));
    EXPECT_EQ(conv.DesignToUI(Variant("应付")), Variant("\xC0\xB3\xA5\x49"));
    EXPECT_EQ(conv.UIToDesign(Variant("\xC0\xB3\xA5\x49")), Variant("应付"));
    // A lone Null passes through DataToUI, and an empty text converts to an empty text.
    EXPECT_TRUE(conv.DataToUI(Variant::Null()).IsNull());
    EXPECT_EQ(conv.GBToBig5(""), "");
}

TEST_F(CodeConverterTest, ArraysConvertAsEveryTextOnItsOwnWould)
{
    Configure("950", "936");
    TCodeConverter conv(nullptr);
    // Repeated texts, texts with line breaks, a truncated character at the end of a
    // text and invalid bytes: the whole-array conversion equals the single ones.
    const std::vector<std::string> texts = {"应付账款", "供应商", "应付账款", "第一行\n第二行", "尾\xD3",
                                            "\xFF坏", "", "A01", "发票", "供应商", "干部\r\n"};
    // The array is filled one element at a time. The repeated texts check that a text seen twice
    // converts the same way both times. The cut-off and invalid bytes check that the array path
    // treats them as GBToBig5 does.
    Variant array = VarArrayCreate(0, static_cast<int>(texts.size()) - 1);
    for (size_t i = 0; i < texts.size(); ++i) array[static_cast<int>(i)] = Variant(texts[i]);
    const Variant out = conv.DataToUI(array);
    for (size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(out[static_cast<int>(i)], Variant(conv.GBToBig5(texts[i]))) << i;
}

TEST_F(CodeConverterTest, NoConversionLeavesValuesAlone)
{
    Configure("936");
    TCodeConverter conv(nullptr);
    // UI and database are both 936 on a GBK system, so nothing is converted, and the Null inside
    // the array does not raise as it does when converting.
    const Variant v = VarArrayOf({Variant("应付"), Variant(1), Variant::Null()});
    EXPECT_EQ(conv.DataToUI(v), v);
    EXPECT_EQ(conv.UIToData(v), v);
    EXPECT_EQ(conv.DesignToUI(Variant(7)), Variant(7));
}

TEST_F(CodeConverterTest, FontsPerKind)
{
    // Kinds 0, 1 and 4 get the GB2312 charset, kinds 2 and 3 the Big5 one, and every one sets the
    // font name SimSun.
    const std::pair<int, int> cases[] = {{0, GB2312_CHARSET}, {1, GB2312_CHARSET}, {4, GB2312_CHARSET},
                                         {2, CHINESEBIG5_CHARSET}, {3, CHINESEBIG5_CHARSET}};
    for (auto [kind, charset] : cases) {
        TFont f;
        TCodeConverter::ApplyUIFont(static_cast<uint8_t>(kind), &f);
        EXPECT_EQ(f.Name(), "SimSun") << kind;
        EXPECT_EQ(f.Charset(), charset) << kind;
    }
    // Kind 5 leaves the font at its default name. The call with a null font has no expectation:
    // the test only needs it to return.
    TFont untouched;
    TCodeConverter::ApplyUIFont(5, &untouched);
    EXPECT_EQ(untouched.Name(), TFont().Name());
    TCodeConverter::ApplyUIFont(2, nullptr);
}

TEST_F(CodeConverterTest, WholeFormOnABig5Interface)
{
    Configure("950");
    auto* form = NewShownForm("frmJob");
    form->SetCaption("应付批次");
    form->SetHint("提示");
    TCodeConverter conv(form);
    conv.ConvertComponents(form);
    EXPECT_EQ(form->Caption(), "应付批次");  // the caption only changes on a Big5 system
    // The hint is converted even though the caption is not, and converting the form also switches
    // the screen's hint font to the Big5 charset.
    EXPECT_EQ(form->Hint(), "\xB4\xA3\xA5\xDC");
    EXPECT_EQ(Screen->HintFont()->Charset(), CHINESEBIG5_CHARSET);
}

TEST_F(CodeConverterTest, SortingPanelListIsSortedAgainAfterTheConversion)
{
    Configure("950");
    auto* form = NewShownForm("frmJob");
    // With sorting on, each AddItem places the item in order, so 大 is already first before any
    // conversion.
    auto* panel = new TSelectPanel(form);
    panel->SetSortListBox(true);
    // Read as Big5 (the interface's order), the GB bytes of 大 sort before those of 九.
    panel->ItemList()->AddItem({"九"});
    panel->ItemList()->AddItem({"大"});
    ASSERT_EQ(panel->ItemList()->Items()->Item(0)->Caption(), "大");
    TCodeConverter conv(form);
    conv.ConvertComponents(form);
    // In Big5 by stroke count: 九 (2) before 大 (3).
    EXPECT_EQ(panel->ItemList()->Items()->Item(0)->Caption(), FromWide(u8"九", CP_BIG5).value());
    EXPECT_EQ(panel->ItemList()->Items()->Item(1)->Caption(), FromWide(u8"大", CP_BIG5).value());
}

TEST_F(CodeConverterTest, GBInterfaceOnABig5SystemConvertsOnlyTheFormCaption)
{
    Configure("936", "936", CP_BIG5);
    auto* form = NewShownForm("frmJob");
    form->SetCaption("应付");
    form->SetHint("提示");
    TCodeConverter conv(form);
    // As in the case table, UI 936 on a Big5 system gives UI conversion 4. The checks below rely
    // on that kind.
    ASSERT_EQ(conv.UIConversion(), 4);
    conv.ConvertComponents(form);
    // Only the form caption is converted; the hint stays in GB, and the menu font gets the GB2312
    // charset.
    EXPECT_EQ(form->Caption(), "\xC0\xB3\xA5\x49");
    EXPECT_EQ(form->Hint(), "提示");
    EXPECT_EQ(Screen->MenuFont()->Charset(), GB2312_CHARSET);
}

TEST_F(CodeConverterTest, MessageBoxes)
{
    Configure("936");
    auto* form = NewShownForm("frmJob");
    form->SetCaption("应付批次");
    TCodeConverter conv(form);
    // An empty message shows no dialog and returns mrNone.
    EXPECT_EQ(conv.ShowMessageDlg("", mtWarning, mbYesNo), mrNone);
    EXPECT_EQ(robot.Dialogs().size(), 0u);
    // The robot answers the next dialog with Yes. The form is minimized first so the test can see
    // that showing a message brings it back to normal.
    robot.AnswerNextDialog(mrYes);
    form->SetWindowState(wsMinimized);
    EXPECT_EQ(conv.ShowMessageDlg("继续?", mtConfirmation, mbYesNo), mrYes);
    const TShownDialog* d = robot.LastDialog();
    ASSERT_NE(d, nullptr);
    // The dialog text gets six trailing spaces, and the dialog takes the form's caption and the
    // SimSun font in the GB2312 charset.
    EXPECT_EQ(d->Text, "继续?      ");
    EXPECT_EQ(d->Caption, "应付批次");
    EXPECT_EQ(d->FontName, "SimSun");
    EXPECT_EQ(d->FontCharset, GB2312_CHARSET);
    EXPECT_EQ(form->WindowState(), wsNormal);
}

}  // namespace
}  // namespace qvn
