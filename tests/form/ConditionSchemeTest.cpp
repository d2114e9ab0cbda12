/*
 * Tests the scheme form that saves a form's control values under a name and restores them later.
 * Props is a ';'-separated list of component.property entries, and Values holds one CRLF-ended
 * line per entry. A select panel's line is its style followed by fields joined with \x03. Most
 * tests run on the SchemeFormTest fixture, which serves a SchemeStore through a test application
 * server and records or answers dialogs through robot. Snapshot, Take and Clear support the round
 * trip: set the controls, save, clear, open, and compare. The last two tests check the parsers
 * SchemeEntries and TSchemeLineReader directly.
 */
#include <gtest/gtest.h>

#include "controls/OrinListView.h"
#include "controls/OrinMaskEdit.h"
#include "data/ClientDataSet.h"
#include "data/DataPacket.h"
#include "lang/CodeConverter.h"
#include "form/PanelRows.h"
#include "form/SchemeFormFixture.h"
#include "form/SchemeValueLines.h"
#include "platform/CodePage.h"
#include "platform/DateTime.h"
#include "util/DateText.h"
#include "support/ProcessState.h"
#include "vcl/Screen.h"
#include "vcl/Strings.h"

namespace qvn::test {
namespace {

using Rows = PanelRows;

// A message box of an interface in the GB code page pads its text.
std::string Boxed(const std::string& text) { return text + "      "; }

void FillRows(TSelectPanel* panel, const Rows& rows)
{
    // Clears the list first, so the panel ends up holding exactly rows.
    panel->ItemList()->ClearItems();
    for (const auto& row : rows) panel->ItemList()->AddItem(row);
}

// The values one scheme holds, as the controls show them.
struct Snapshot {
    std::string ed01, edDa, edDate, edYm;
    int combo = -1;
    bool checked = false;
    std::string begin, end, dateBegin, dateEnd;
    Rows rows;
    // Starts true, so a default Snapshot differs from one taken of a panel with user choice off.
    bool userChoice = true;
    // The defaulted comparison checks every field, which lets one EXPECT_EQ compare whole
    // snapshots.
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take(const TfrmSchemes* f)
{
    // Reads the controls in Snapshot's field order, because the braces fill the aggregate by
    // position.
    return {f->ed01->Text(),
            f->edDa->Text(),
            f->edDate->Text(),
            f->edYm->Text(),
            f->cbo03->ItemIndex(),
            f->chk04->Checked(),
            f->sp02->BeginEdit()->Text(),
            f->sp02->EndEdit()->Text(),
            f->spDate->BeginEdit()->Text(),
            f->spDate->EndEdit()->Text(),
            ListRows(f->sp02),
            f->sp02->UserChoice()};
}

void Clear(TfrmSchemes* f)
{
    for (TCustomEdit* edit : {static_cast<TCustomEdit*>(f->ed01), static_cast<TCustomEdit*>(f->edDa),
                              static_cast<TCustomEdit*>(f->edDate), static_cast<TCustomEdit*>(f->edYm),
                              static_cast<TCustomEdit*>(f->sp02->BeginEdit()),
                              static_cast<TCustomEdit*>(f->sp02->EndEdit()),
                              static_cast<TCustomEdit*>(f->spDate->BeginEdit()),
                              static_cast<TCustomEdit*>(f->spDate->EndEdit())})
        edit->SetText("");
    // Item index -1 leaves the combo with no selection. The panel's style and user-choice flag are
    // not touched, so they keep the values the test gave them.
    f->cbo03->SetItemIndex(-1);
    f->chk04->SetChecked(false);
    f->sp02->ItemList()->ClearItems();
}

// ---- Round trip -------------------------------------------------------------------------

struct RoundTripCase {
    // Passed to SchemeForm; date and yearMonth are typed in the form that this kind expects.
    const char* kind;  // date format kind
    const char* date;  // a date and a year-month typed in that kind
    const char* yearMonth;
    TSelectStyle style;
    bool userChoice;
    Rows rows;
};

// An empty subclass, so the round-trip test runs under its own suite name on the same fixture.
class SchemeRoundTripTest : public SchemeFormTest {};

TEST_F(SchemeRoundTripTest, EveryKindOfValueComesBackAsSaved)
{
    // The rows carry non-ASCII text, a semicolon, an empty column and a one-column row, so the
    // saved list must survive the separators.
    const Rows rows{{"V001", "甲公司", "台北"}, {"V002", "乙;公司", ""}, {"V003"}};
    const RoundTripCase cases[] = {
        {"1", "2024/01/31", "2024/02", sp_Discrete, true, rows},
        {"1", "2024/01/31", "2024/02", sp_Discrete, true, {}},
        {"1", "2024/01/31", "2024/02", sp_Range, true, {}},
        {"4", "113/01/31", "113/02", sp_UserChoice, false, rows},
        {"4", "113/01/31", "113/02", sp_UserChoice, true, {}},
        {"5", "099/12/31", "099/12", sp_Discrete, true, rows},
    };
    for (const RoundTripCase& c : cases) {
        SCOPED_TRACE(std::string("kind ") + c.kind + " style " + std::to_string(c.style));
        auto* form = SchemeForm(c.kind);
        form->sp02->SetStyle(c.style);
        form->sp02->SetUserChoice(c.userChoice);
        // The tab and the semicolon check that a text value is saved and read back without being
        // split.
        form->ed01->SetText("含 CR\tand ;");
        form->edDa->SetText("12345");
        form->edDate->SetText(c.date);
        form->edYm->SetText(c.yearMonth);
        form->cbo03->SetItemIndex(2);
        form->chk04->SetChecked(true);
        form->sp02->BeginEdit()->SetText("A01");
        form->sp02->EndEdit()->SetText("Z99");
        FillRows(form->sp02, c.rows);
        form->spDate->BeginEdit()->SetText(c.date);
        form->spDate->EndEdit()->SetText(c.date);
        const Snapshot saved = Take(form);

        // The name does not exist yet, because each case starts from a fresh store, so saving
        // without overwrite must succeed.
        ASSERT_TRUE(form->SaveCondition(kAllProps, "月末", false));
        // Refreshes the list so that Open can find the scheme just saved.
        ASSERT_TRUE(form->RefreshConditionList());
        Clear(form);
        Open(form, "月末");
        Snapshot restored = Take(form);
        // A discrete list, or a panel with user choice off, restores no range. The range edits
        // stay cleared, and the saved range is copied in so the rest of the snapshot can still be
        // compared whole.
        if (c.style == sp_Discrete || !c.userChoice) {
            // A list keeps no range: the range edits stay as they were (cleared).
            EXPECT_EQ(restored.begin + restored.end, "");
            restored.begin = saved.begin;
            restored.end = saved.end;
        }
        EXPECT_EQ(restored, saved);
        EXPECT_TRUE(robot.Dialogs().empty()) << robot.LastDialog()->Text;
        // Releases the form and lets it be destroyed, then serves a new empty store so the next
        // case saves "月末" afresh.
        form->Release();
        robot.ProcessMessages();
        schemes = SchemeStore();
        schemes.ServeOn(*appServer);
    }
}

TEST_F(SchemeFormTest, SavedLinesFollowTheControlKinds)
{
    auto* form = SchemeForm();
    form->ed01->SetText("abc");
    form->edDa->SetText("12345");
    form->edDate->SetText("2024/01/31");
    form->edYm->SetText("2024/02");
    form->cbo03->SetItemIndex(2);
    form->chk04->SetChecked(true);
    form->sp02->BeginEdit()->SetText("A01");
    form->sp02->EndEdit()->SetText("Z99");
    form->spDate->BeginEdit()->SetText("2024/01/01");
    form->spDate->EndEdit()->SetText("");
    // There are 15 entries. Spaces around an entry are trimmed. cbo03.nosuch is saved as the
    // combo's item index. gone.text, ed01, .text, ed01. and the empty entry between ";;" each
    // leave an empty line, so the lines stay aligned with the entries. chk04.Tag gives "0".
    const std::string props =
        "ed01.text; edDa.text ;edDate.text;edYm.text;cbo03.itemindex;cbo03.nosuch;chk04.checked;"
        "sp02.style;spDate.style;gone.text;ed01;.text;ed01.;;chk04.Tag";
    ASSERT_TRUE(form->SaveCondition(props, "all", true));

    const SchemeRecord* saved = schemes.Find("all", "ADMIN", "VKLB58");
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->Props, props);
    // The create date is today's date written as yyyymmdd.
    EXPECT_EQ(saved->CreateDate, DateToYmd8(Today()));
    // Dates are saved as yyyymmdd and year-months as yyyymm, and a check box is saved as True.
    // Each panel is saved as its style, begin and end joined by \x03; spDate's empty end leaves an
    // empty last field.
    EXPECT_EQ(saved->Values,
              "abc\r\n"
              "12345\r\n"
              "20240131\r\n"
              "202402\r\n"
              "2\r\n"
              "2\r\n"
              "True\r\n"
              "sp_Range\x03" "A01\x03Z99\r\n"
              "sp_Range\x03" "20240101\x03\r\n"
              "\r\n\r\n\r\n\r\n\r\n"
              "0\r\n");
}

TEST_F(SchemeFormTest, DateRulesMoveTheSavedDates)
{
    auto* form = SchemeForm();
    form->edDate->SetText("2024/01/31");
    form->spDate->BeginEdit()->SetText("2024/01/10");
    form->spDate->EndEdit()->SetText("2024/01/20");
    struct Case {
        std::vector<std::string> rules;
        const char* values;
    };
    // Fields: kind, control, then flag, amount, month flag, edge, days per date.
    const Case cases[] = {
        {{}, "20240131\r\nsp_Range\x03" "20240110\x03" "20240120\r\n"},
        {{"1\x03" "edDate\x03Y\x03" "1\x03" "1\x03" "0\x03" "0"}, "20240229\r\nsp_Range\x03" "20240110\x03" "20240120\r\n"},
        {{"1\x03" "edDate\x03N\x03" "1\x03" "1\x03" "0\x03" "0",
          "0\x03spDate\x03Y\x03" "0\x03" "0\x03" "0\x03" "5\x03Y\x03" "1\x03" "1\x03" "2\x03" "0"},
         "20240131\r\nsp_Range\x03" "20240115\x03" "20240229\r\n"},
        {{"0\x03" "edDat\x03Y\x03" "0\x03" "0\x03" "0\x03" "5"}, "20240131\r\nsp_Range\x03" "20240110\x03" "20240120\r\n"},
    };
    for (const Case& c : cases) {
        // Clears the rules before each case so that only that case's rules apply. Saving with
        // overwrite on replaces the same scheme "d" each time.
        form->SchemeDateRules()->Clear();
        for (const auto& rule : c.rules) form->SchemeDateRules()->Add(rule);
        ASSERT_TRUE(form->SaveCondition("edDate.text;spDate.style;", "d", true));
        EXPECT_EQ(schemes.Find("d", "ADMIN", "VKLB58")->Values, c.values) << (c.rules.empty() ? "" : c.rules[0]);
    }
}

// ---- Restoring ----------------------------------------------------------------------------

TEST_F(SchemeFormTest, RestoreCallsTheValueHooksAndTakesTheirValue)
{
    PutScheme("s", "cbo03.itemindex;ed01.text;sp02.style;", "2\r\nabc\r\nsp_Range\x03" "A\x03" "B\r\n");
    auto* form = SchemeForm();
    // Makes the form's hook give a different value for ed01 than the one stored.
    form->replaceFor = "ed01";
    form->replacement = "from the hook";
    Open(form, "s");
    EXPECT_EQ(form->cbo03->ItemIndex(), 2);
    EXPECT_EQ(form->ed01->Text(), "from the hook");
    EXPECT_EQ(form->sp02->BeginEdit()->Text(), "A");
    using Calls = std::vector<std::pair<std::string, std::string>>;
    // The before-hook gets each entry's raw line, the panel's whole line included. The after-hook
    // gets the value actually applied, which for ed01 is the hook's replacement.
    EXPECT_EQ(form->before, (Calls{{"cbo03", "2"}, {"ed01", "abc"}, {"sp02", "sp_Range\x03" "A\x03" "B"}}));
    // Panels take no AfterSetValue.
    EXPECT_EQ(form->after, (Calls{{"cbo03", "2"}, {"ed01", "from the hook"}}));
    EXPECT_TRUE(robot.Dialogs().empty());
}

struct BadRecordCase {
    const char* what;
    const char* props;
    const char* values;
    const char* ed01;  // what ed01 shows afterwards ("before" when the restore stopped ahead of it)
    bool reported;     // "R;200235" shown
};

TEST_F(SchemeFormTest, ARestoreStopsAtTheFirstValueThatCannotBeApplied)
{
    // Entries that match no control, malformed entries and missing lines are skipped or read as
    // empty, and restoring goes on. A value that cannot be converted shows R;200235 and stops
    // every entry after it. In the last case, the missing second line is empty, so it fails as a
    // number after ed01 has already been set.
    const BadRecordCase cases[] = {
        {"unknown control keeps the lines aligned", "gone.text;ed01.text;", "x\r\nabc\r\n", "abc", false},
        {"malformed entries", "ed01;.text;;ed01.text;", "a\r\nb\r\nc\r\nabc\r\n", "abc", false},
        {"no line ending on the last line", "ed01.text;", "abc", "abc", false},
        {"an unknown panel kind does nothing", "sp02.style;ed01.text;", "sp_Nothing\x03" "a\r\nabc\r\n", "abc", false},
        {"number that is none", "cbo03.itemindex;ed01.text;", "two\r\nabc\r\n", "before", true},
        {"unknown enumeration name", "chk04.checked;ed01.text;", "Maybe\r\nabc\r\n", "before", true},
        {"unknown choice of a panel", "sp02.style;ed01.text;", "sp_UserChoice\x03Maybe\r\nabc\r\n", "before", true},
        {"no date in a date field", "edDate.text;ed01.text;", "2024013\r\nabc\r\n", "before", true},
        {"no year-month", "edYm.text;ed01.text;", "202413\r\nabc\r\n", "before", true},
        {"the first failure stops the rest", "ed01.text;cbo03.itemindex;chk04.checked;", "abc\r\nx\r\nFalse\r\n",
         "abc", true},
        {"a missing line is an empty line", "ed01.text;edDa.text;", "abc\r\n", "abc", false},
        {"no values at all", "ed01.text;", "", "", false},
        {"an empty line where a number belongs", "ed01.text;cbo03.itemindex;", "abc\r\n", "abc", true},
    };
    for (const BadRecordCase& c : cases) {
        SCOPED_TRACE(c.what);
        schemes = SchemeStore();
        schemes.ServeOn(*appServer);
        PutScheme("bad", c.props, c.values);
        auto* form = SchemeForm();
        // Every control gets a known value before the open, so any control the restore did not
        // reach can be seen unchanged.
        form->ed01->SetText("before");
        form->edDa->SetText("kept");
        form->cbo03->SetItemIndex(1);
        form->chk04->SetChecked(true);
        form->edDate->SetText("2023/12/01");
        form->sp02->SetUserChoice(true);
        form->sp02->BeginEdit()->SetText("A01");
        // Only a dialog shown after this count is taken belongs to this case.
        const size_t seen = robot.Dialogs().size();
        Open(form, "bad");
        EXPECT_EQ(form->ed01->Text(), c.ed01);
        // What could not be applied, and everything after it, keeps its value.
        EXPECT_EQ(form->cbo03->ItemIndex(), 1);
        EXPECT_TRUE(form->chk04->Checked());
        EXPECT_EQ(form->edDate->Text(), "2023/12/01");
        EXPECT_TRUE(form->sp02->UserChoice());
        EXPECT_EQ(form->sp02->BeginEdit()->Text(), "A01");
        const bool shown = robot.Dialogs().size() > seen && robot.LastDialog()->Text == "text of R;200235";
        EXPECT_EQ(shown, c.reported);
        // edDa appears in props only in the missing-line case. There it gets the empty line; in
        // every other case it keeps "kept".
        EXPECT_EQ(form->edDa->Text(), std::string(c.props).find("edDa.text") != std::string::npos ? "" : "kept");
        form->Release();
        robot.ProcessMessages();
    }
}

TEST_F(SchemeFormTest, NullFieldsOpenAsAnEmptyScheme)
{
    // GetRecords answers with a single row whose three other fields are Null. The name, user and
    // program are given.
    appServer->Answer("GetRecords",
                      DataPacketOf(SchemeStore::FieldNames(),
                                   {{Variant("n"), Variant::Null(), Variant::Null(), Variant("ADMIN"), Variant("VKLB58"),
                                     Variant::Null()}}));
    auto* form = SchemeForm();
    ASSERT_EQ(Captions(form), std::vector<std::string>{"n"});
    // A Null create date is shown as an empty date column.
    EXPECT_EQ(form->lstCondition->Items()->Item(0)->SubItems()->Strings(0), "");
    form->ed01->SetText("kept");
    // Opening a scheme whose props and values are Null applies nothing and shows no dialog.
    Open(form, "n");
    EXPECT_EQ(form->ed01->Text(), "kept");
    EXPECT_TRUE(robot.Dialogs().empty());
}

// ---- The list -----------------------------------------------------------------------------

TEST_F(SchemeFormTest, TheListShowsTheUsersSchemesOfThisProgram)
{
    PutScheme("b", "", "", "20240105");
    PutScheme("a", "", "", "20231231");
    // These two records belong to another user and another program, so the list must not show
    // them.
    schemes.Put({"other user", "", "", "U2", "VKLB58", "20240101"});
    schemes.Put({"other program", "", "", "ADMIN", "VKLB59", "20240101"});
    auto* form = SchemeForm();
    EXPECT_EQ(Captions(form), (std::vector<std::string>{"a", "b"}));
    // The stored yyyymmdd date is shown as yyyy/mm/dd.
    EXPECT_EQ(form->lstCondition->Items()->Item(0)->SubItems()->Strings(0), "2023/12/31");
    const auto loads = appServer->CallsTo("LoadTable");
    ASSERT_EQ(loads.size(), 1u);
    // The list loads once, asking only for the current user and program.
    EXPECT_EQ(loads[0].args[0], VarArrayOf({Variant("ADMIN"), Variant("VKLB58")}));
}

TEST_F(SchemeFormTest, AFailedRefreshIsShownAndLeavesTheViewAsItWas)
{
    auto* form = SchemeForm();
    // Switches the list to report view first, so each failure can be checked to leave vsReport as
    // it was.
    form->ViewReportExecute(nullptr);
    struct Case {
        const char* what;
        std::function<void()> spoil;
        const char* text;
    };
    const Case cases[] = {
        {"refused", [&] { schemes.Refuse("LoadTable", "table locked"); }, "table locked"},
        {"raised", [&] { appServer->Raise("LoadTable", "connection lost"); }, "connection lost"},
        {"no packet", [&] { appServer->Answer("LoadTable", Variant()).Answer("GetRecords", Variant(1)); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil();
        // An empty expected text is matched without the padding that Boxed adds.
        robot.ExpectErrorDialog(*c.text != 0 ? Boxed(c.text) : "");
        EXPECT_FALSE(form->RefreshConditionList());
        EXPECT_EQ(form->lstCondition->ViewStyle(), vsReport);
        // After a failure, the list must not be left in an update and the cursor must be back to
        // the default.
        EXPECT_FALSE(form->lstCondition->Items()->Updating());
        EXPECT_EQ(Screen->Cursor(), crDefault);
    }
}

TEST_F(SchemeFormTest, WithoutAServerTheListStaysAlone)
{
    // A form made without the fixture's scheme setup has no server to load from, so a refresh
    // fails and the existing items stay.
    auto* form = MakeForm<TfrmSchemes>();
    form->lstCondition->Items()->Add()->SetCaption("kept");
    EXPECT_FALSE(form->RefreshConditionList());
    EXPECT_EQ(Captions(form), std::vector<std::string>{"kept"});
}

// ---- Save, delete -------------------------------------------------------------------------

TEST_F(SchemeFormTest, AFailedSaveShowsWhy)
{
    auto* form = SchemeForm();
    std::string name;
    struct Case {
        const char* what;
        std::function<void()> spoil;
        const char* text;
    };
    // Each spoil keeps its effect on later cases. After the "exists" case, name stays "s" and that
    // record stays stored.
    const Case cases[] = {
        {"blank", [&] { name = " "; }, "方案名不可空白!"},
        {"over 20 bytes", [&] { name = "一二三四五六七八九十一"; }, "方案名长度不可大于20!"},
        {"exists", [&] { name = "s"; PutScheme("s", "", ""); }, "The scheme 's' exists already"},
        {"refused", [&] { schemes.Refuse("InsertConTable", "disk full"); }, "disk full"},
        {"raised", [&] { appServer->Raise("InsertConTable", "connection lost"); }, "connection lost"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil();
        robot.ExpectErrorDialog(Boxed(c.text));
        EXPECT_FALSE(form->SaveCondition("ed01.text;", name, false));
    }
    // The one record is the scheme the "exists" case put; no failed save added another.
    EXPECT_EQ(schemes.Records().size(), 1u);
}

TEST_F(SchemeFormTest, SaveOverwritesOnlyWhenAsked)
{
    auto* form = SchemeForm();
    form->ed01->SetText("first");
    ASSERT_TRUE(form->SaveCondition("ed01.text;", "s", false));
    form->ed01->SetText("second");
    robot.ExpectErrorDialog();
    // Without overwrite, a second save under the same name shows an error and keeps the first
    // values.
    EXPECT_FALSE(form->SaveCondition("ed01.text;", "s", false));
    EXPECT_EQ(schemes.Find("s", "ADMIN", "VKLB58")->Values, "first\r\n");
    EXPECT_TRUE(form->SaveCondition("ed01.text;", "s", true));
    EXPECT_EQ(schemes.Find("s", "ADMIN", "VKLB58")->Values, "second\r\n");
    Variant result;
    // After the save, CheckMaster with this name, user and program key answers true.
    EXPECT_TRUE(form->CheckMaster("GENES", "01", VarArrayOf({Variant("s"), Variant("ADMIN"), Variant("VKLB58")}),
                                  result, false));
}

TEST_F(SchemeFormTest, ANameCheckThatFailsAnswersNoSuchNameAndRecordsWhy)
{
    PutScheme("a", "", "");
    auto* form = SchemeForm();
    EXPECT_TRUE(form->SchemeNameExists("a"));
    // The name is not trimmed before the check, so " a" is not found.
    EXPECT_FALSE(form->SchemeNameExists(" a"));
    validator->Raise("CheckValue", "validator down");
    // When the validator raises, the check answers false without a dialog. The reason goes to the
    // form's message texts instead.
    EXPECT_FALSE(form->SchemeNameExists("a"));
    EXPECT_TRUE(robot.Dialogs().empty());
    EXPECT_NE(form->MessageTexts().find("validator down"), std::string::npos);
}

TEST_F(SchemeFormTest, SaveStopsWhenTheFocusedFieldFailsItsCheck)
{
    auto* form = SchemeForm();
    // 2024/02/30 is no date, so the field's check shows an error and save is not ready. 2024/02/29
    // is valid, because 2024 is a leap year.
    robot.Type(form->edDate, "2024/02/30");
    robot.ExpectErrorDialog();
    EXPECT_FALSE(form->SchemeSaveReady());
    robot.Type(form->edDate, "2024/02/29");
    EXPECT_TRUE(form->SchemeSaveReady());
}

TEST_F(SchemeFormTest, DeleteAsksThenRemovesAndReloads)
{
    PutScheme("a", "", "");
    PutScheme("b", "", "");
    auto* form = SchemeForm();
    form->lstCondition->SetSelected(ItemNamed(form, "a"));
    // Answering No leaves both records. The confirmation text ends with the scheme's name.
    robot.AnswerNextDialog(mrNo);
    form->btnDeleteClick(nullptr);
    EXPECT_EQ(schemes.Records().size(), 2u);
    EXPECT_EQ(robot.LastDialog()->Text, Boxed("确实要删除此方案吗？a"));

    robot.AnswerNextDialog(mrYes);
    // After Yes, the record is removed and the list reloaded, so only "b" remains.
    form->btnDeleteClick(nullptr);
    EXPECT_EQ(Captions(form), std::vector<std::string>{"b"});
    EXPECT_EQ(schemes.Find("a", "ADMIN", "VKLB58"), nullptr);
}

TEST_F(SchemeFormTest, AFailedDeleteIsShownInTheHandler)
{
    PutScheme("a", "", "");
    auto* form = SchemeForm();
    form->lstCondition->SetSelected(ItemNamed(form, "a"));
    // Both a refusal from the store and an exception from the server must show the text in a
    // dialog and leave "a" in the list.
    for (const char* text : {"in use", "connection lost"}) {
        if (std::string(text) == "in use")
            schemes.Refuse("DeleteConTable", text);
        else
            appServer->Raise("DeleteConTable", text);
        robot.AnswerNextDialog(mrYes);
        robot.ExpectErrorDialog(Boxed(text));
        form->btnDeleteClick(nullptr);
        EXPECT_EQ(Captions(form), std::vector<std::string>{"a"});
    }
}

// ---- Rename -------------------------------------------------------------------------------

struct RenameCase {
    const char* to;
    const char* dialog;  // the error box, or nullptr
    bool renamed;
};

TEST_F(SchemeFormTest, RenameChecksTheNewName)
{
    // Ten of these characters fit the 20-byte limit and eleven do not. Separators inside a name
    // are accepted. " a " is not taken as "a", so it counts as a new name.
    const RenameCase cases[] = {
        {"   ", "方案名不可空白!", false},
        {"一二三四五六七八九十", nullptr, true},
        {"一二三四五六七八九十一", "方案名长度不可大于20!", false},
        {"b", "此方案名称已经存在！", false},
        {"a;\r\nb", nullptr, true},
        {" a ", nullptr, true},
    };
    for (const RenameCase& c : cases) {
        SCOPED_TRACE(c.to);
        // Each case starts from a fresh store holding only "a" and "b".
        schemes = SchemeStore();
        schemes.ServeOn(*appServer);
        PutScheme("a", "ed01.text;", "abc\r\n");
        PutScheme("b", "", "");
        auto* form = SchemeForm();
        TListItem* item = ItemNamed(form, "a");
        if (c.dialog != nullptr) robot.ExpectErrorDialog(Boxed(c.dialog));
        AnsiString s = c.to;
        // The new name is passed by reference. On refusal the handler sets it back to the old
        // name, "a".
        form->lstConditionEdited(form->lstCondition, item, s);
        EXPECT_EQ(s, c.renamed ? c.to : "a");
        // "b" exists in every case, so a lookup of it finds a record even when the rename was
        // refused.
        EXPECT_EQ(schemes.Find(c.to, "ADMIN", "VKLB58") != nullptr, c.renamed || std::string(c.to) == "b");
        if (c.renamed) {
            // The next open finds the renamed scheme without a reload.
            item->SetCaption(s);
            Open(form, c.to);
            EXPECT_EQ(form->ed01->Text(), "abc");
        }
        form->Release();
        robot.ProcessMessages();
    }
}

TEST_F(SchemeFormTest, ARefusedRenameKeepsTheNameAndShowsWhy)
{
    PutScheme("a", "", "");
    auto* form = SchemeForm();
    for (const char* text : {"locked", "connection lost"}) {
        if (std::string(text) == "locked")
            schemes.Refuse("ChangeConName", text);
        else
            appServer->Raise("ChangeConName", text);
        // Both the refusal and the exception show the rename-failure prefix followed by the
        // reason.
        robot.ExpectErrorDialog(Boxed(std::string("更改方案名失败!\r\n") + text));
        AnsiString s = "c";
        form->lstConditionEdited(form->lstCondition, ItemNamed(form, "a"), s);
        EXPECT_EQ(s, "a");
        ASSERT_NE(schemes.Find("a", "ADMIN", "VKLB58"), nullptr);
    }
    // The item still maps to the stored name "a" after both failures.
    EXPECT_EQ(*form->StoredSchemeName(ItemNamed(form, "a")), "a");
}

// A name the data code page holds but the interface's cannot give back
// exactly: open and rename use the stored name, not a converted caption.
TEST_F(SchemeFormTest, OpenAndRenameUseTheStoredName)
{
    // The process runs in the Big5 code page, and the ini sets the interface to code page 936 and
    // the data to 950. The form must therefore convert between them, and GetDataConversion returns
    // 1.
    ScopedProcessCodePage codePage(CP_BIG5);
    install.WriteFile("client/ZentorC.ini",
                      "[CodePage]\nUICodePage=936\nDBCodePage=950\n[Server Information]\nComputerName=10.0.0.5\n");
    // Big5 characters that share one GB form with another: the first whose
    // way through the interface's code page and back is not the way it came.
    std::string stored;
    {
        const TCodeConverter converter(nullptr);
        // Tries each candidate in turn and keeps the first whose trip from the data code page to
        // the interface's and back changes it. A fixed first character goes in front of it to make
        // the stored name.
        for (const char* c : {"\xBE\x76", "\xB5\x6F", "\xB0\xAE", "\xB7\x46", "\xAB\xE1", "\xA6\x5A",
                              "\xC4\xD1", "\xAD\xB1", "\xC4\xC1", "\xC1\xE9", "\xBB\x4F", "\xA5\x78"}) {
            if (converter.UIToData(converter.DataToUI(Variant(c))).ToString() != c) {
                stored = std::string("\xC0\x59") + c;
                break;
            }
        }
        ASSERT_FALSE(stored.empty()) << "no name that changes on its way through the interface's code page";
    }
    PutScheme(stored, "ed01.text;", "abc\r\n");
    auto* form = SchemeForm();
    ASSERT_EQ(form->GetDataConversion(), 1);
    TListItem* item = form->lstCondition->Items()->Item(0);
    // Opens by the list caption, the converted form of the name. The restore still finds the
    // record only through the stored name.
    Open(form, item->Caption());
    EXPECT_EQ(form->ed01->Text(), "abc");
    AnsiString s = "新";
    form->lstConditionEdited(form->lstCondition, item, s);
    // The old stored name is gone. The new name is stored in its data-code-page form.
    EXPECT_EQ(schemes.Find(stored, "ADMIN", "VKLB58"), nullptr);
    EXPECT_NE(schemes.Find(form->QvConverter()->UIToData(Variant("新")).ToString(), "ADMIN", "VKLB58"), nullptr);
}

// ---- Pieces -------------------------------------------------------------------------------

TEST(SchemeEntriesTest, PropertyListsSplitIntoEntries)
{
    struct Case {
        const char* props;
        std::vector<std::string> entries;  // "component|property" or "-" for an invalid one
    };
    // Entries split at ';' and then at the first '.', with spaces trimmed, so "a.b.c" gives a|b.c.
    // A leading empty entry counts as invalid, but nothing after the last ';' is an entry. ed01,
    // .x and y. each lack a component or a property.
    const Case cases[] = {
        {"", {}},
        {"ed01.text;", {"ed01|text"}},
        {" ed01 . text ;cbo.itemindex", {"ed01|text", "cbo|itemindex"}},
        {"a.b.c;", {"a|b.c"}},
        {";ed01;.x;y.;", {"-", "-", "-", "-"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> got;
        for (const TSchemeEntry& e : SchemeEntries(c.props)) got.push_back(e.Valid ? e.Component + "|" + e.Property : "-");
        EXPECT_EQ(got, c.entries) << c.props;
    }
}

TEST(SchemeLineReaderTest, LinesEndWithCrLf)
{
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    // Only CRLF ends a line; a lone CR or LF stays inside it. A last line without CRLF is still
    // returned. Empty text gives no lines, and "\r\n" gives one empty line.
    const Case cases[] = {
        {"", {}},
        {"\r\n", {""}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\rb\nc\r\n", {"a\rb\nc"}},
    };
    for (const Case& c : cases) {
        TSchemeLineReader reader(c.text);
        std::vector<std::string> got;
        std::string line;
        while (reader.Next(line)) got.push_back(line);
        EXPECT_EQ(got, c.lines) << c.text;
    }
}

}  // namespace
}  // namespace qvn::test
