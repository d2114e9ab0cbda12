/*
 * Tests lookups through the F2 service that the server manager hands out for Com_F2Window: the
 * F2GetData request array, how answers of each shape fill a panel's list or edits, the
 * ShowInputDay calendar and the GetPhrase phrases. LookupForm sets the date-format kind and
 * separator, turns on the F2 service flag, gets the service and shows the form. A form started
 * without the flag never calls the service.
 */
#include <gtest/gtest.h>

#include "controls/ExtPageControl.h"
#include "controls/OrinListView.h"
#include "controls/OrinMaskEdit.h"
#include "controls/QvMessages.h"
#include "form/PanelRows.h"
#include "form/JobFormFixture.h"
#include "platform/DateTime.h"
#include "util/DateText.h"
#include "vcl/Edit.h"
#include "vcl/ListView.h"
#include "vcl/MaskEdit.h"

namespace qvn::test {
namespace {

using Rows = PanelRows;

// Builds a one-dimensional array of strings starting at low; for example three cells with low 1
// give bounds 1 to 3.
Variant Row(std::initializer_list<const char*> cells, int low = 0)
{
    Variant row = VarArrayCreate(low, low + static_cast<int>(cells.size()) - 1);
    int i = low;
    for (const char* cell : cells) row[i++] = Variant(cell);
    return row;
}

// Builds an array of rows with bounds chosen the same way as Row.
Variant RowsOf(std::initializer_list<Variant> rows, int low = 0)
{
    Variant list = VarArrayCreate(low, low + static_cast<int>(rows.size()) - 1);
    int i = low;
    for (const Variant& row : rows) list[i++] = row;
    return list;
}

class LookupTest : public ReadyFormTest {
protected:
    // Registers the recording service as the manager's Com_F2Window answer, so InitF2Window
    // receives it.
    LookupTest() { manager->Answer("Com_F2Window", Variant(DispatchPtr(f2))); }
    // The recorded requests hold the server manager, which holds the service.
    ~LookupTest() override { f2->ClearCalls(); }

    // The date-format kind defaults to 1 and the separator is "/". The system answer must be set
    // before the form starts, and the service flag before InitF2Window.
    TfrmTwoPanels* LookupForm(const char* kind = "1")
    {
        counter->Answer("GetSysInfo", SysInfoOf({{"Sys001", kind}, {"Sys002", "/"}}));
        auto* form = StartedForm<TfrmTwoPanels>();
        form->SetOptionFlags(TfrmBaseGene::kWantsF2Service);
        form->InitF2Window();
        form->Show();
        return form;
    }

    // Records every call it gets and returns the answers each test sets.
    std::shared_ptr<RecordingDispatch> f2 = RecordingDispatch::Make();
};

TEST_F(LookupTest, TheRequestHasItsNineteenElements)
{
    auto* form = LookupForm();
    f2->Answer("F2GetData", Variant("V01"));
    Variant answer;
    // RequestF2Data's fourth and fifth arguments change places in the request: the flag goes to
    // element 3 and the text to element 4.
    form->RequestF2Data("PURMA", "01", VarArrayOf({Variant("p")}), "V0", true, answer);
    EXPECT_EQ(answer, Variant("V01"));
    const auto calls = f2->CallsTo("F2GetData");
    ASSERT_EQ(calls.size(), 1u);
    const Variant& request = calls[0].args.at(0);
    ASSERT_TRUE(request.IsArray());
    EXPECT_EQ(request.LowBound(), 0);
    EXPECT_EQ(request.HighBound(), 18);
    EXPECT_EQ(request[0], Variant("PURMA"));
    EXPECT_EQ(request[1], Variant("01"));
    EXPECT_EQ(request[2], VarArrayOf({Variant("p")}));
    EXPECT_EQ(request[3], Variant(true));
    EXPECT_EQ(request[4], Variant("V0"));
    EXPECT_EQ(request[5], Variant("C01"));
    EXPECT_EQ(request[6], Variant("QVNDB"));
    EXPECT_EQ(request[8].ToInt(), 1);
    EXPECT_EQ(request[9], Variant(false));
    EXPECT_EQ(request[10].ToInt(), form->ProductID());
    // Elements 11 to 13 are sent as empty strings.
    for (int i : {11, 12, 13}) EXPECT_EQ(request[i], Variant("")) << i;
    EXPECT_EQ(request[15], Variant(form->RightsFlag7()));
    EXPECT_EQ(request[18], Variant("ADMIN"));
}

TEST_F(LookupTest, WithoutTheServiceNothingIsAsked)
{
    auto* form = StartedForm<TfrmTwoPanels>();
    // Even a stale answer is emptied when there is no service to ask.
    Variant answer("stale");
    form->RequestF2Data("PURMA", "01", Variant(), "", false, answer);
    EXPECT_TRUE(answer.IsEmpty());
    // Without the service the typed date comes back unchanged.
    EXPECT_EQ(form->PickDate("2004/02/03", true), "2004/02/03") << "the typed date stays";
    form->sp01->BeginEdit()->SetText("A");
    form->LookupIntoPanel(form->sp01->BeginEdit(), "PURMA", "01", Variant(), "", false);
    EXPECT_EQ(form->sp01->BeginEdit()->Text(), "A");
    EXPECT_TRUE(f2->Calls().empty());
}

TEST_F(LookupTest, ListAnswersOfEveryShape)
{
    struct Case {
        const char* what;
        Variant answer;
        bool useDiscard;
        bool allColumns;
        Rows rows;
    };
    const Variant five1 = Row({"A", "B", "C", "D", "E"}), five2 = Row({"F", "G", "H", "I", "J"});
    // A list shows four columns unless all columns are asked for, so five-cell rows lose their
    // last cell. With the discard mark in use, the four cells are joined by "-" into one column. A
    // scalar, Null or an unassigned answer adds no rows, a single flat array is one row, and rows
    // from any low bound are read.
    const Case cases[] = {
        {"two rows of five", RowsOf({five1, five2}), false, false, {{"A", "B", "C", "D"}, {"F", "G", "H", "I"}}},
        {"all columns", RowsOf({five1}), false, true, {{"A", "B", "C", "D", "E"}}},
        {"joined", RowsOf({five1, five2}), true, false, {{"A-B-C-D"}, {"F-G-H-I"}}},
        {"Null", Variant::Null(), false, false, {}},
        {"Unassigned", Variant(), false, false, {}},
        {"one value", Variant("A"), false, false, {}},
        {"a single row", Row({"A", "B"}), false, false, {{"A", "B"}}},
        // The list pads short rows to its columns.
        {"uneven rows", RowsOf({Row({"A"}), Row({"B", "C", "D", "E", "F"})}), false, false,
         {{"A", "", "", ""}, {"B", "C", "D", "E"}}},
        {"bounds from 1", RowsOf({Row({"A", "B", "C", "D", "E"}, 1), Row({"F"}, 1)}, 1), false, false,
         {{"A", "B", "C", "D"}, {"F", "", "", ""}}},
        {"no rows", VarArrayCreate(0, -1), false, false, {}},
    };
    for (const Case& c : cases) {
        auto* form = LookupForm();
        form->sp01->SetDiscard("-");
        form->sp01->SetUseDiscard(c.useDiscard);
        f2->Answer("F2GetData", c.answer);
        form->LookupIntoPanel(form->sp01->ItemList(), "PURMA", "01", Variant(), "", c.allColumns);
        EXPECT_EQ(ListRows(form->sp01), c.rows) << c.what;
        // A list target always sends element 3 as true, whatever its last argument.
        EXPECT_EQ(f2->CallsTo("F2GetData").back().args.at(0)[3], Variant(true)) << c.what;
        FreeComponent(form);
    }
}

TEST_F(LookupTest, EditAnswersOfEveryShape)
{
    struct Case {
        const char* what;
        Variant answer;
        bool useDiscard;
        const char* text;
    };
    // An edit takes a scalar as it is, the first cell of a row whatever its low bound, or the
    // first cell of the first row. With the discard mark it joins the first four cells. Null or an
    // empty array leaves the old text.
    const Case cases[] = {
        {"one value", Variant("V01"), false, "V01"},
        {"a row", Row({"V01", "Name"}), false, "V01"},
        {"a row from 2", Row({"V02", "Name"}, 2), false, "V02"},
        {"rows", RowsOf({Row({"V03", "x"}), Row({"V04"})}), false, "V03"},
        {"joined", Row({"V01", "Name", "c", "d", "e"}), true, "V01-Name-c-d"},
        {"Null", Variant::Null(), false, "old"},
        {"an empty row", VarArrayCreate(0, -1), false, "old"},
    };
    for (const Case& c : cases) {
        auto* form = LookupForm();
        form->sp01->SetDiscard("-");
        form->sp01->SetUseDiscard(c.useDiscard);
        form->sp01->EndEdit()->SetText("old");
        f2->Answer("F2GetData", c.answer);
        form->LookupIntoPanel(form->sp01->EndEdit(), "PURMA", "01", Variant(), "old", false);
        EXPECT_EQ(form->sp01->EndEdit()->Text(), c.text) << c.what;
        FreeComponent(form);
    }
}

TEST_F(LookupTest, AFailingServiceOrAForeignControlChangesNothing)
{
    auto* form = LookupForm();
    // A raising service leaves the list empty and records the error text.
    f2->Raise("F2GetData", "picker down");
    form->LookupIntoPanel(form->sp01->ItemList(), "PURMA", "01", Variant(), "", false);
    EXPECT_TRUE(ListRows(form->sp01).empty());
    EXPECT_NE(form->MessageTexts().find("picker down"), std::string::npos);

    robot.ExpectErrorDialog();
    // A control that is not inside a TSelectPanel is refused with an error naming that class.
    form->LookupIntoPanel(form->edPrintDate, "PURMA", "01", Variant(), "", false);
    ASSERT_NE(robot.LastDialog(), nullptr);
    EXPECT_NE(robot.LastDialog()->Text.find("TSelectPanel"), std::string::npos);
}

TEST_F(LookupTest, TheCalendarOpensAtTheTypedDate)
{
    struct Case {
        const char* kind;
        const char* text;
        bool dateKind;
        const char* initial;  // empty: today
        const char* picked;
        const char* result;
    };
    // The calendar opens at the typed date as eight digits, or at today when the text is empty or
    // no real date. The pick is written with the separator. An empty or unusable pick keeps the
    // typed text. Without the date kind, a year and month open on day 01 and the result drops the
    // day. Kind 5 writes a three-digit short year.
    const Case cases[] = {
        {"1", "2004/02/03", true, "20040203", "20240131", "2024/01/31"},
        {"1", "2004/2/3", true, "20040203", "", "2004/2/3"},
        {"1", "", true, "", "20240131", "2024/01/31"},
        {"1", "2004/02/30", true, "", "bad", "2004/02/30"},
        {"1", "2004/02", false, "20040201", "20240131", "2024/01"},
        {"5", "113/01/31", true, "20240131", "20040203", "093/02/03"},
    };
    for (const Case& c : cases) {
        auto* form = LookupForm(c.kind);
        f2->Answer("ShowInputDay", Variant(c.picked));
        EXPECT_EQ(form->PickDate(c.text, c.dateKind), c.result) << c.text;
        const Variant request = f2->CallsTo("ShowInputDay").back().args.at(0);
        const std::string initial = *c.initial != 0 ? c.initial : DateToYmd8(Today());
        // The request's first element is true only for kind 5, and its last is the data base from
        // the environment.
        EXPECT_EQ(request, VarArrayOf({Variant(std::string(c.kind) == "5"), Variant(initial), Variant("QVNDB")}))
            << c.text;
        FreeComponent(form);
    }
}

TEST_F(LookupTest, F2OnThePrintDateAsAKeyAndAsAMessage)
{
    auto* form = LookupForm();
    f2->Answer("ShowInputDay", Variant("20240131"));
    form->pgOption->SetActivePage(form->tsOption2);
    robot.Focus(form->edPrintDate);
    robot.PressKey(VK_F2);
    EXPECT_EQ(form->edPrintDate->Text(), "2024/01/31");

    f2->Answer("ShowInputDay", Variant("20040203"));
    // The message carries the control in its LPARAM and acts like the F2 key.
    form->Perform(QVM_F2KEY, 0, reinterpret_cast<LPARAM>(static_cast<TWinControl*>(form->edPrintDate)));
    EXPECT_EQ(form->edPrintDate->Text(), "2004/02/03");

    const auto foreign = std::make_unique<TEdit>(nullptr);
    const size_t asked = f2->CallsTo("ShowInputDay").size();
    form->Perform(QVM_F2KEY, 0, reinterpret_cast<LPARAM>(static_cast<TWinControl*>(foreign.get())));
    // A control not owned by the form, or an LPARAM that is no control, opens no calendar.
    form->Perform(QVM_F2KEY, 0, 12345);
    EXPECT_EQ(f2->CallsTo("ShowInputDay").size(), asked) << "only the form's own controls";
}

TEST_F(LookupTest, APhraseReplacesTheTextOnlyWhenThereIsOne)
{
    auto* form = LookupForm();
    form->sp01->BeginEdit()->SetText("old");
    // An empty phrase leaves the text as it was.
    f2->Answer("GetPhrase", Variant(""));
    form->PickPhrase(form->sp01->BeginEdit());
    EXPECT_EQ(form->sp01->BeginEdit()->Text(), "old");
    f2->Answer("GetPhrase", Variant("paid in full"));
    form->PickPhrase(form->sp01->BeginEdit());
    EXPECT_EQ(form->sp01->BeginEdit()->Text(), "paid in full");
    // GetPhrase is asked with the user name from the environment.
    EXPECT_EQ(f2->CallsTo("GetPhrase").back().args.at(0), Variant("ADMIN"));
}

}  // namespace
}  // namespace qvn::test
