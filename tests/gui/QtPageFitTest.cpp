// Every page of the job form, and the windows it opens, as a person sees
// them in Qt: no text wider than its widget, no shown controls over each
// other, every control inside its parent (QtPageFit.h).

#include <QApplication>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include <string>

#include "gui/JobFormWindow.h"
#include "gui/QtPageFit.h"
#include "LookupWindow.h"
#include "batch/GeneConditionCF.h"
#include "dialogs/NotifyCF.h"
#include "vcl/Button.h"
#include "vcl/PageControl.h"
#include "vcl/SpeedButton.h"

namespace qvn::test {
namespace {

// Fixture built on JobFormWindowTest, which supplies OpenForm, NewForm, Click, robot, WidgetOf and
// the backend; the helpers here only bring the widgets up to date and run FitProblems on them.
class QtPageFitTest : public JobFormWindowTest {
protected:
    // Settles the widgets before measuring: AfterInput pushes pending model changes to the
    // backend, then processEvents lets Qt apply layout and show events, so FitProblems sees what a
    // person would see. The ASSERT stops only this helper, not the calling test. Each problem is
    // printed on its own indented line under the label what.
    void ExpectFits(const TControl* shown, const char* what)
    {
        backend.AfterInput();
        QApplication::processEvents();
        QWidget* widget = WidgetOf(shown);
        ASSERT_NE(widget, nullptr) << what;
        const QStringList problems = FitProblems(*widget);
        EXPECT_TRUE(problems.isEmpty()) << what << ":\n  " << problems.join("\n  ").toStdString();
    }
    // Used for forms that open outside OpenForm, such as a modal form handed to a callback. The
    // form is attached to the backend first, so that WidgetOf can find its window.
    void ExpectFitsNow(TCustomForm& form, const char* what)
    {
        backend.Attach(form);
        ExpectFits(&form, what);
    }
};

TEST_F(QtPageFitTest, EveryPageOfTheJobFormFits)
{
    auto* form = OpenForm();
    // Each page is made active in turn, because only the active tab sheet's widgets are shown and
    // FitProblems looks at shown widgets. The page's Name labels any failure.
    for (int i = 0; i < form->pgOption->PageCount(); ++i) {
        TTabSheet* page = form->pgOption->Pages(i);
        form->pgOption->SetActivePage(page);
        ExpectFits(form, page->Name().c_str());
    }
}

TEST_F(QtPageFitTest, TheWindowsTheJobFormOpensFit)
{
    auto* form = OpenForm();
    // The scheme dialog takes the form by reference and the receivers dialog by pointer. Each
    // dialog is attached, shown, checked and freed before the next one opens.
    auto* scheme = NewForm<TfrmGeneCondition>(*form);
    backend.Attach(*scheme);
    scheme->Show();
    ExpectFits(scheme, "scheme save dialog");
    FreeComponent(scheme);

    auto* receivers = NewForm<TfrmNotify>(form);
    backend.Attach(*receivers);
    receivers->Show();
    ExpectFits(receivers, "receivers dialog");
    FreeComponent(receivers);

    // The lookup window is checked once for each of the two language strings. Its two rows give it
    // a code column and a name column, one of them holding an ampersand.
    for (const char* language : {"936", "437"}) {
        auto* lookup = NewForm<TfrmLookupWindow>(nullptr);
        lookup->SetLanguage(language);
        lookup->SetRows({VarArrayOf({Variant("S001"), Variant("Acme")}), VarArrayOf({Variant("E010"), Variant("Bolt & Nut")})});
        backend.Attach(*lookup);
        lookup->Show();
        // The std::string temporary lives until the end of the full expression, so the c_str
        // pointer stays valid for the whole ExpectFits call.
        ExpectFits(lookup, (std::string("lookup window ") + language).c_str());
        FreeComponent(lookup);
    }
}

// The periodic page's preview of the next runs: every run on one line, the
// window wide enough for it, over the form.
TEST_F(QtPageFitTest, ThePreviewShowsEveryRunOnOneLineOverItsForm)
{
    auto* form = OpenForm();
    Click(form->btnPeriod);
    ASSERT_EQ(form->pgOption->ActivePage(), form->tsPeriodOption);
    bool shown = false;
    // The preview is modal and only opens inside Click, so its checks run in this callback while
    // it is open. The flag shown proves that the callback ran at all.
    robot.OnNextModalForm([&](TCustomForm& preview) {
        shown = true;
        ExpectFitsNow(preview, "run preview");
        auto* memo = WidgetOf(preview.Controls(0));
        auto* text = qobject_cast<QPlainTextEdit*>(memo);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->lineWrapMode(), QPlainTextEdit::NoWrap);
        const QFontMetrics metrics(text->font());
        // With NoWrap each text line stays on one line, so each line's advance in the memo's own
        // font must fit in the viewport width.
        for (const QString& line : text->toPlainText().split('\n'))
            EXPECT_LE(metrics.horizontalAdvance(line), text->viewport()->width()) << line.toStdString();
        const QRect owner = WidgetOf(form)->geometry();
        const QRect over = WidgetOf(&preview)->geometry();
        // The preview must be centred over the form: within 2 pixels horizontally, and within a
        // looser 20 pixels vertically.
        EXPECT_NEAR(over.center().x(), owner.center().x(), 2);
        EXPECT_NEAR(over.center().y(), owner.center().y(), 20);
    });
    Click(form->btnPreview);
    EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace qvn::test
