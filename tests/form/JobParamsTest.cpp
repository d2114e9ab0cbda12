/*
 * Tests how a started two-panel form packs its job parameters: a zero-based array of three parts,
 * a header, the captions and the values. The form's own conditions take slots 1 and 2 and the
 * base's print date takes slot 3. Other tests cover checking and converting the print date,
 * storage dates for each date-format kind answered through GetSysInfo, and the count and
 * completeness checks that stop preparation with a warning. The last test covers conversion of
 * captions and values into the data code page.
 */
#include <gtest/gtest.h>

#include "controls/DBLabel.h"
#include "controls/OrinListView.h"
#include "controls/OrinMaskEdit.h"
#include "form/JobFormFixture.h"
#include "platform/CodePage.h"
#include "support/ProcessState.h"
#include "vcl/Label.h"
#include "vcl/MaskEdit.h"

namespace qvn::test {
namespace {

// Appends one item with a caption and two sub-items to the panel's list; in the values each item
// becomes one three-cell row, caption first.
void AddRow(TSelectPanel* panel, const char* caption, const char* sub1, const char* sub2)
{
    TListItem* item = panel->ItemList()->Items()->Add();
    item->SetCaption(caption);
    item->SubItems()->Add(sub1);
    item->SubItems()->Add(sub2);
}

// Uses the ready-form setup; every test here starts its own form with StartedForm.
class JobParamsTest : public ReadyFormTest {};

TEST_F(JobParamsTest, OwnParametersFirstThePrintDateLast)
{
    auto* form = StartedForm<TfrmTwoPanels>();
    // Three is the fixture's own count of 2 plus one base entry, the print date that ends up at
    // slot 3.
    ASSERT_EQ(form->ParamCount(), 3);
    form->sp01->BeginEdit()->SetText("S001");
    form->sp02->SetStyle(sp_Discrete);
    AddRow(form->sp02, "E01", "张三", "A");
    AddRow(form->sp02, "E02", "Li", "B");
    form->edPrintDate->SetText("2004/2/3");
    ASSERT_TRUE(form->PrepareJobParams()) << form->MessageTexts();
    // Captions and values were each asked once with last equal to the form's own count, so the
    // overrides fill slots 1 to 2 and the base layer's entry follows them.
    EXPECT_EQ(form->lastSeen, (std::vector<int>{2, 2}));
    EXPECT_TRUE(form->CaptionsRequested());

    const Variant& job = form->JobParams();
    ASSERT_EQ(job.LowBound(), 0);
    ASSERT_EQ(job.HighBound(), 2);
    const Variant& header = job[0];
    // The header is one-based with nine entries; the first six come from the test environment and
    // are compared one by one below.
    EXPECT_EQ(header.LowBound(), 1);
    EXPECT_EQ(header.HighBound(), 9);
    const Variant expectedHeader[] = {Variant("VKLB58"), Variant(9),       Variant(3),
                                      Variant("C01"),    Variant("ADMIN"), Variant("QVNDB")};
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(header[i], expectedHeader[i - 1]) << i;
    EXPECT_EQ(header[7].Type(), VarType::Date);
    EXPECT_EQ(header[8], Variant("VKLB58S.Class1"));
    EXPECT_EQ(header[9], Variant("R"));

    // The print date's caption has the same shape as the fixture's own: a label caption paired
    // with the control's name.
    EXPECT_EQ(job[1][3], VarArrayOf({Variant(form->lblToday->Caption()), Variant("edPrintDate")}));
    // The range panel gives a one-character mark and then its begin and end texts; the end edit
    // was left untouched, so it sends an empty string.
    EXPECT_EQ(job[2][1], VarArrayOf({Variant("\x04"), Variant("S001"), Variant("")}));
    // The discrete panel gives a different mark and then one row per list item, in list order.
    EXPECT_EQ(job[2][2], VarArrayOf({Variant("\x05"), VarArrayOf({Variant("E01"), Variant("张三"), Variant("A")}),
                                     VarArrayOf({Variant("E02"), Variant("Li"), Variant("B")})}));
    // The typed date has an unpadded month and day, and it is sent as eight digits with each part
    // padded.
    EXPECT_EQ(job[2][3], Variant("20040203"));
}

TEST_F(JobParamsTest, AnEmptyListIsItsMarkAlone)
{
    auto* form = StartedForm<TfrmTwoPanels>();
    form->sp02->SetStyle(sp_Discrete);
    ASSERT_TRUE(form->PrepareJobParams());
    // With no items the discrete entry is only its mark, while the empty range panel still sends
    // both texts.
    EXPECT_EQ(form->JobParams()[2][2], VarArrayOf({Variant("\x05")}));
    EXPECT_EQ(form->JobParams()[2][1], VarArrayOf({Variant("\x04"), Variant(""), Variant("")}));
}

TEST_F(JobParamsTest, PrintDatesAsTheyAreSent)
{
    struct Case {
        const char* typed;
        bool ok;
        const char* sent;
    };
    // Blank or incomplete text passes and sends nothing; a complete text that is no real date, or
    // that holds letters, fails.
    const Case cases[] = {
        {"", true, ""},
        {"2024/02/", true, ""},       // day missing
        {"/02/03", true, ""},         // year missing
        {"2004/2/3", true, "20040203"},
        {"2024/02/30", false, ""},    // no such day
        {"2024/13/01", false, ""},
        {"2024/xx/01", false, ""},
    };
    for (const Case& c : cases) {
        auto* form = StartedForm<TfrmTwoPanels>();
        form->edPrintDate->SetText(c.typed);
        // The error dialog has to be expected before the call that shows it.
        if (!c.ok) robot.ExpectErrorDialog();
        EXPECT_EQ(form->PrepareJobParams(), c.ok) << c.typed;
        if (c.ok) {
            EXPECT_EQ(form->JobParams()[2][3], Variant(c.sent)) << c.typed;
        } else {
            // A failing date records code E;000005 in the history.
            EXPECT_EQ(form->MessageCodes(), "E;000005; ") << c.typed;
        }
        FreeComponent(form);
    }
}

// The date-format kind is read from Sys001, so its answer must be set before the form starts. Kind
// 2 reads month first, kind 3 reads day first, and kind 5 takes a short year, yet each stores
// eight digits. An incomplete text comes back as typed, and the unknown kind x behaves like kind
// 1.
TEST_F(JobParamsTest, StorageDatesByDateFormatKind)
{
    struct Case {
        const char* kind;
        const char* typed;
        const char* stored;
    };
    const Case cases[] = {{"1", "2004/2/3", "20040203"}, {"2", "2/3/2004", "20040203"}, {"3", "3/2/2004", "20040203"},
                          {"5", "93/2/3", "20040203"},   {"1", "2004/2", "2004/2"},     {"x", "2004/2/3", "20040203"}};
    for (const Case& c : cases) {
        counter->Answer("GetSysInfo", SysInfoOf({{"Sys001", c.kind}}));
        auto* form = StartedForm<TfrmTwoPanels>();
        EXPECT_EQ(form->ToStorageDate(c.typed, false, ""), c.stored) << c.kind << " " << c.typed;
        FreeComponent(form);
    }
}

TEST_F(JobParamsTest, CountAndCompletenessErrorsStopThePreparation)
{
    struct Case {
        const char* what;
        std::function<void(TfrmTwoPanels*)> spoil;
        const char* type;
        const char* code;
        std::vector<Variant> args;
    };
    // Each case spoils the captions or values after the base has filled them. The warning's three
    // arguments are the part's name, the expected count 3 and the index or length that broke it:
    // caption 2 unset, value 1 Null, or values redimensioned to a high bound of 4.
    const Case cases[] = {
        {"caption missing", [](TfrmTwoPanels* f) { f->spoilCaptions = [](Variant& a) { a[2] = Variant(); }; }, "W",
         "000003", {Variant("选择条件文字"), Variant(3), Variant(2)}},
        {"value Null", [](TfrmTwoPanels* f) { f->spoilValues = [](Variant& a) { a[1] = Variant::Null(); }; }, "W",
         "000003", {Variant("选择条件信息"), Variant(3), Variant(1)}},
        {"values too long", [](TfrmTwoPanels* f) { f->spoilValues = [](Variant& a) { VarArrayRedim(a, 4); }; }, "W",
         "000002", {Variant("选择条件信息"), Variant(3), Variant(4)}},
    };
    for (const Case& c : cases) {
        // A plain template makes the dialog text show all three arguments.
        messages[std::string(c.type) + ";" + c.code] = "%s %d %d";
        auto* form = StartedForm<TfrmTwoPanels>();
        c.spoil(form);
        // The queued OK answers the warning dialog that the failing preparation shows.
        robot.AnswerNextDialog(mrOk);
        EXPECT_FALSE(form->PrepareJobParams()) << c.what;
        EXPECT_EQ(robot.LastDialog()->Text, Format("%s %d %d", {c.args[0].ToString(), c.args[1].ToInt(),
                                                                c.args[2].ToInt()}))
            << c.what;
        // A refused preparation leaves no partial job parameters behind.
        EXPECT_TRUE(form->JobParams().IsEmpty());
        EXPECT_EQ(form->MessageCodes(), "") << "direct messages stay out of the histories";
        FreeComponent(form);
    }
}

TEST_F(JobParamsTest, AFormWithoutHeaderIsRefused)
{
    // The %s gets an empty argument, so the whole text is the template's fixed part.
    messages["I;000003"] = "nothing declared%s";
    // This form never ran InitProgram, so it has declared no header.
    auto* form = NewProgramForm<TfrmTwoPanels>();  // not initialised: no header declared
    robot.AnswerNextDialog(mrOk);
    EXPECT_FALSE(form->PrepareJobParams());
    EXPECT_EQ(robot.LastDialog()->Text, "nothing declared");
    EXPECT_EQ(robot.LastDialog()->DlgType, mtInformation);
}

TEST_F(JobParamsTest, ParamCountIsOwnPlusBaseOnEveryCall)
{
    auto* form = StartedForm<TfrmTwoPanels>();
    // Each call sets the own count plus one base entry rather than adding to the last result, so
    // calling twice with 2 still gives 3.
    form->SetParamCount(2);
    form->SetParamCount(2);
    EXPECT_EQ(form->ParamCount(), 3);
    form->SetParamCount(5);
    EXPECT_EQ(form->ParamCount(), 6);
}

TEST_F(JobParamsTest, CaptionsAndValuesGoToTheDataCodePage)
{
    // Under a Big5 process code page, the ini's UI code page 936 and data code page 950 turn data
    // conversion on (kind 1).
    ScopedProcessCodePage codePage(CP_BIG5);
    install.WriteFile("client/ZentorC.ini",
                      "[CodePage]\nUICodePage=936\nDBCodePage=950\n[Server Information]\nComputerName=10.0.0.5\n");
    auto* form = StartedForm<TfrmTwoPanels>();
    ASSERT_EQ(form->GetDataConversion(), 1);
    form->sp01->BeginEdit()->SetText("应付");
    ASSERT_TRUE(form->PrepareJobParams());
    // The GB text typed into sp01's begin edit, element 1 after the mark, arrives as the converted
    // bytes.
    EXPECT_EQ(form->JobParams()[2][1][1], Variant("\xC0\xB3\xA5\x49"));
    // Captions go through the same GB-to-Big5 converter, while the header's fourth entry stays as
    // it was.
    EXPECT_EQ(form->JobParams()[1][1][0], Variant(form->QvConverter()->GBToBig5("供应商")));
    EXPECT_EQ(form->JobParams()[0][4], Variant("C01"));
}

}  // namespace
}  // namespace qvn::test
