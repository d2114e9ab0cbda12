// Every page of the job form, and the windows it opens, as a person sees
// them in Qt: no text wider than its widget, no shown controls over each
// other, every control inside its parent (QtPageFit.h).

#include <QApplication>
#include <gtest/gtest.h>

#include "gui/JobFormWindow.h"
#include "gui/QtPageFit.h"
#include "vcl/PageControl.h"

namespace qvn::test {
namespace {

class QtPageFitTest : public JobFormWindowTest {
protected:
    void ExpectFits(const TControl* shown, const char* what)
    {
        backend.AfterInput();
        QApplication::processEvents();
        QWidget* widget = WidgetOf(shown);
        ASSERT_NE(widget, nullptr) << what;
        const QStringList problems = FitProblems(*widget);
        EXPECT_TRUE(problems.isEmpty()) << what << ":\n  " << problems.join("\n  ").toStdString();
    }
};

TEST_F(QtPageFitTest, EveryPageOfTheJobFormFits)
{
    auto* form = OpenForm();
    for (int i = 0; i < form->pgOption->PageCount(); ++i) {
        TTabSheet* page = form->pgOption->Pages(i);
        form->pgOption->SetActivePage(page);
        ExpectFits(form, page->Name().c_str());
    }
}

TEST_F(QtPageFitTest, AScreenshotOfEveryPageIsWritten)
{
    auto* form = OpenForm();
    for (int i = 0; i < form->pgOption->PageCount(); ++i) {
        TTabSheet* page = form->pgOption->Pages(i);
        form->pgOption->SetActivePage(page);
        backend.AfterInput();
        QApplication::processEvents();
        SaveScreenshot(*form, QStringLiteral("page-%1.png").arg(QString::fromStdString(page->Name())));
    }
}

}  // namespace
}  // namespace qvn::test
