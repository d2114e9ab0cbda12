// Typing into every kind of edit of the payable job form with real key
// events to its widgets: plain, year-month, date, the time spins and the
// selection panel's range edits. What the model holds afterwards, what the
// widget shows and what the job sends are checked; wrong input is refused
// as headless and never leaves the form stuck.

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/QvRadioButton.h"
#include "controls/QvSpinEdit.h"
#include "controls/SelectPnl.h"
#include "gui/JobFormWindow.h"
#include "support/VariantPrinting.h"
#include "vcl/BitBtn.h"
#include "vcl/ComboBox.h"
#include "vcl/MaskEdit.h"
#include "vcl/PageControl.h"

namespace qvn::test {
namespace {

Variant At(int y, int m, int d, int hh, int mm, int ss) { return Variant(EncodeDate(y, m, d) + EncodeTime(hh, mm, ss, 0).Value); }

class QtEditTypingTest : public JobFormWindowTest {
protected:
    QString Shown(const TControl* edit) const { return static_cast<QLineEdit*>(WidgetOf(edit))->text(); }
    // The values the job sent (from 1: the start year-month, the panel's condition, ...).
    Variant SentValues() const
    {
        const Variant job = SentJob();
        return job.IsArray() ? job[2] : Variant();
    }
    void OpenRunAtATime(TfrmVKLB58* form)
    {
        form->pgOption->SetActivePage(form->tsOption2);
        backend.AfterInput();
        Click(form->rdoExceptTime);
        ASSERT_TRUE(form->edDate->Enabled());
    }
};

TEST_F(QtEditTypingTest, TheYearMonthTakesTypingIntoAnEmptyFieldAndTheJobSendsIt)
{
    auto* form = OpenForm("");
    Click(form->ed01);
    ASSERT_EQ(form->ActiveControl(), form->ed01);
    Type(*form, "202403");
    EXPECT_EQ(form->ed01->Text(), "2024/03");
    EXPECT_EQ(Shown(form->ed01), "2024/03");
    Click(form->btnOk);
    EXPECT_EQ(VarDebugText(SentValues()[1]), "\"202403\"");
}

// A value from a scheme: entering selects it, so typing replaces it; the
// editing keys act at the caret and keep the mask's literal.
TEST_F(QtEditTypingTest, TheEditingKeysWorkOnALoadedYearMonth)
{
    struct Case {
        const char* what;
        std::function<void(QtEditTypingTest&, TfrmVKLB58&)> keys;
        const char* text;
    };
    const Case cases[] = {
        {"typing over the selection", [](auto& t, auto& f) { t.Type(f, "202404"); }, "2024/04"},
        {"End, Backspace, a digit",
         [](auto& t, auto& f) {
             t.Press(f, Qt::Key_End);
             t.Press(f, Qt::Key_Backspace);
             t.Type(f, "5");
         },
         "2024/05"},
        {"Home, Delete, a digit",
         [](auto& t, auto& f) {
             t.Press(f, Qt::Key_Home);
             t.Press(f, Qt::Key_Delete);
             t.Type(f, "3");
         },
         "3024/03"},
        {"Right twice, Shift+End, digits",
         [](auto& t, auto& f) {
             t.Press(f, Qt::Key_Home);
             t.Press(f, Qt::Key_Right);
             t.Press(f, Qt::Key_Right);
             t.Press(f, Qt::Key_End, Qt::ShiftModifier);
             t.Type(f, "2511");
         },
         "2025/11"},
        {"Ctrl+A after moving, digits",
         [](auto& t, auto& f) {
             t.Press(f, Qt::Key_Left);
             t.Press(f, Qt::Key_A, Qt::ControlModifier);
             t.Type(f, "202012");
         },
         "2020/12"},
        {"the last digit typed at the end is refused",
         [](auto& t, auto& f) {
             t.Press(f, Qt::Key_End);
             t.Type(f, "7");
         },
         "2024/03"},
        {"paste over the selection: what fits is taken",
         [](auto& t, auto& f) {
             QGuiApplication::clipboard()->setText("2024069999");
             t.Press(f, Qt::Key_V, Qt::ControlModifier);
         },
         "2024/06"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* form = OpenForm("2024/03");
        // Entering the field (from another) selects its value.
        Click(form->cbo03);
        Click(form->ed01);
        ASSERT_EQ(form->ActiveControl(), form->ed01);
        c.keys(*this, *form);
        EXPECT_EQ(form->ed01->Text(), c.text);
        EXPECT_EQ(Shown(form->ed01), c.text);
        FreeComponent(form);
    }
}

TEST_F(QtEditTypingTest, ANonDigitIsRefusedAndAWrongMonthIsSaidOnceThenMended)
{
    auto* form = OpenForm("");
    Click(form->ed01);
    Type(*form, "2024a13");
    EXPECT_EQ(form->ed01->Text(), "2024/13");

    // Leaving says so once and keeps the focus in the field.
    robot.ExpectErrorDialog();
    Click(form->cbo03);
    EXPECT_EQ(robot.Dialogs().size(), 1u);
    EXPECT_EQ(form->ActiveControl(), form->ed01);

    // The person mends it and goes on: no message any more.
    Press(*form, Qt::Key_A, Qt::ControlModifier);
    Type(*form, "202412");
    Click(form->cbo03);
    EXPECT_EQ(robot.Dialogs().size(), 1u);
    EXPECT_EQ(form->ActiveControl(), form->cbo03);
    Click(form->btnOk);
    EXPECT_EQ(VarDebugText(SentValues()[1]), "\"202412\"");
}

TEST_F(QtEditTypingTest, ThePanelsRangeEditsTakeTyping)
{
    auto* form = OpenForm();
    form->cbo03->SelectItem(TfrmVKLB58::kSuppliers);
    backend.AfterInput();
    ASSERT_TRUE(form->sp02->Enabled());
    Click(form->sp02->BeginEdit());
    Type(*form, "V001");
    Click(form->sp02->EndEdit());
    Type(*form, "V00");
    Press(*form, Qt::Key_Backspace);
    Type(*form, "09");
    EXPECT_EQ(Shown(form->sp02->EndEdit()), "V009");
    Click(form->btnOk);
    EXPECT_EQ(VarDebugText(SentValues()[2]), "[\"\\x04\", \"V001\", \"V009\"]");
}

TEST_F(QtEditTypingTest, TheRunDateAndTimeSpinsTakeTypingAndTheJobRunsThen)
{
    auto* form = OpenForm();
    OpenRunAtATime(form);
    Click(form->edDate);
    Type(*form, "20240315");
    EXPECT_EQ(form->edDate->Text(), "2024/03/15");
    Click(form->edHour);
    Type(*form, "9");
    Click(form->edMin);
    Type(*form, "3x0");  // the letter is no digit: refused
    Click(form->edSec);
    Press(*form, Qt::Key_A, Qt::ControlModifier);
    Type(*form, "0");
    EXPECT_EQ(form->edHour->Text(), "9");
    EXPECT_EQ(form->edMin->Text(), "30");
    Click(form->btnOk);
    const Variant job = SentJob();
    ASSERT_TRUE(job.IsArray());
    EXPECT_EQ(job[0][10], Variant(2));
    EXPECT_EQ(job[0][11], At(2024, 3, 15, 9, 30, 0));
}

TEST_F(QtEditTypingTest, ADayThatDoesNotExistIsRefusedAndTheFormStaysUsable)
{
    auto* form = OpenForm();
    OpenRunAtATime(form);
    Click(form->edDate);
    Type(*form, "20240230");
    robot.ExpectErrorDialog();
    Click(form->btnOk);
    EXPECT_FALSE(SentJob().IsArray());
    EXPECT_TRUE(form->Visible());

    Click(form->edDate);
    Press(*form, Qt::Key_A, Qt::ControlModifier);
    Type(*form, "20240229");
    Click(form->btnOk);
    const Variant job = SentJob();
    ASSERT_TRUE(job.IsArray());
    EXPECT_EQ(static_cast<int>(job[0][11].ToDouble()), static_cast<int>(EncodeDate(2024, 2, 29).Value));
}

}  // namespace
}  // namespace qvn::test
