// A shown job form nobody works on: the window's loop sleeps until
// something happens. What wakes it is counted, not timed: the events Qt
// delivers while the window stands idle (a busy loop would make thousands).

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include "gui/ConditionForm.h"
#include "gui/JobFormWindow.h"
#include "gui/qt/Run.h"
#include "vcl/PageControl.h"

namespace qvn::test {
namespace {

// Counts every event Qt delivers while it is switched on.
class EventCounter : public QObject {
public:
    EventCounter() { qApp->installEventFilter(this); }
    ~EventCounter() override { qApp->removeEventFilter(this); }
    EventCounter(const EventCounter&) = delete;
    EventCounter& operator=(const EventCounter&) = delete;
    bool counting = false;
    int events = 0;

protected:
    bool eventFilter(QObject*, QEvent*) override
    {
        if (counting) ++events;
        return false;
    }
};

using QtIdleTest = JobFormWindowTest;

TEST_F(QtIdleTest, AnIdleJobFormsWindowSleepsUntilSomethingHappens)
{
    auto* form = StartedForm<TfrmVKLB58>();
    const TControlLink alive = form->Link();
    EventCounter counter;
    // Half a second to map and paint, then a second of nothing.
    QTimer::singleShot(500, [&] { counter.counting = true; });
    QTimer::singleShot(1500, [&] {
        counter.counting = false;
        if (alive) form->Close();
    });
    qt::RunFormInQt(*form);
    // A focused edit's caret may blink (a timer and a repaint twice a
    // second); every control re-set after each of them would make thousands.
    EXPECT_LT(counter.events, 40);
}

// The cause, page by page: bringing the widgets up to date when nothing
// changed sets nothing, so Qt has nothing to repaint or lay out.
TEST_F(QtIdleTest, WidgetsBroughtUpToDateWithoutAChangeMakeNoEvent)
{
    auto* form = OpenForm();
    for (TTabSheet* page : {form->tsOption1, form->tsOption2, form->tsPeriodOption}) {
        SCOPED_TRACE(page->Name());
        form->pgOption->SetActivePage(page);
        // A page shown the first time gets its widgets after its page
        // control's, which raises its tab bar over them in the next round.
        for (int round = 0; round < 2; ++round) {
            backend.AfterInput();
            QApplication::processEvents();
        }
        EventCounter counter;
        counter.counting = true;
        backend.AfterInput();
        QApplication::processEvents();
        EXPECT_EQ(counter.events, 0);
    }
}

// The same for a form with a combo box and a check box of its own.
TEST_F(QtIdleTest, TheConditionFormsWidgetsBroughtUpToDateWithoutAChangeMakeNoEvent)
{
    auto* form = StartedForm<TfrmConditionJob>();
    backend.Attach(*form);
    form->Show();
    for (int round = 0; round < 2; ++round) {
        backend.AfterInput();
        QApplication::processEvents();
    }
    EventCounter counter;
    counter.counting = true;
    backend.AfterInput();
    QApplication::processEvents();
    EXPECT_EQ(counter.events, 0);
}

}  // namespace
}  // namespace qvn::test
