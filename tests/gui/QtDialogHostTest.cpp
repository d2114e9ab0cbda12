// Message dialogs and modal forms in Qt's own modal loops.

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "gui/qt/Backend.h"
#include "gui/qt/DialogHost.h"
#include "vcl/Application.h"
#include "vcl/Button.h"
#include "vcl/Form.h"
#include "vcl/HeadlessDialogHost.h"
#include "vcl/MessageDialog.h"
#include "vcl/Messages.h"
#include "vcl/VclTestKit.h"

namespace qvn::qt {
namespace {

class QtDialogHostTest : public test::VclTest {
protected:
    // previous_ is read before the Qt host is installed, and the destructor puts it back, so every
    // test runs with the Qt host and the tests after it find the old host again.
    QtDialogHostTest() : previous_(&Application->DialogHost()) { Application->SetDialogHost(&host); }
    ~QtDialogHostTest() override { Application->SetDialogHost(previous_); }

    // Runs the action once the modal loop that is about to start has started.
    static void WhenModal(std::function<void()> action)
    {
        // A zero-delay timer fires only once an event loop runs, so the action waits inside the
        // modal loop of the ShowModal or MessageDlg call that follows. It has to be queued before
        // that call, because the call blocks.
        QTimer::singleShot(0, [action = std::move(action)] { action(); });
    }
    // Null when no modal widget is up, or when the modal widget is not a message box.
    static QMessageBox* OpenBox() { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); }

    TQtBackend backend;
    // backend is declared before host, so it is built first and lives as long as the host that
    // uses it.
    TQtDialogHost host{backend};

private:
    TDialogHost* previous_;
};

TEST_F(QtDialogHostTest, MessageBoxesShowTheDialogsCaptionsAndAnswerThePressedButton)
{
    TMessageDialog dialog("\xCA\xC7\xB7\xF1\xB1\xA3\xB4\xE6?", mtConfirmation, mbYesNoCancel);
    dialog.FindButton("Yes")->Caption = "\xCA\xC7(&Y)";
    QStringList captions;
    WhenModal([&] {
        QMessageBox* box = OpenBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), QString::fromUtf8("是否保存?"));
        for (QAbstractButton* b : box->buttons()) captions << b->text();
        // The button is looked up by its object name, and the click ends the box's loop with that
        // button's answer.
        QTest::mouseClick(box->findChild<QPushButton*>("No"), Qt::LeftButton);
    });
    EXPECT_EQ(dialog.ShowModal(), mrNo);
    EXPECT_TRUE(captions.contains(QString::fromUtf8("是(&Y)"))) << captions.join('|').toStdString();
}

TEST_F(QtDialogHostTest, EscapeAnswersTheCancelButton)
{
    struct Case {
        TMsgDlgButtons buttons;
        TModalResult escape;
    };
    // Escape answers the button that stands for cancelling: Cancel when present, No in a Yes/No
    // box, OK when OK is the only button.
    const Case cases[] = {{mbYesNoCancel, mrCancel}, {mbYesNo, mrNo}, {TMsgDlgButtons{mbOK}, mrOk}};
    for (const Case& c : cases) {
        // Each timer fires once, so the action is queued again for every case.
        WhenModal([] { QTest::keyClick(OpenBox(), Qt::Key_Escape); });
        EXPECT_EQ(MessageDlg("text", mtWarning, c.buttons), c.escape);
    }
}

TEST_F(QtDialogHostTest, ABoxWithoutCancelButtonWaitsForAButton)
{
    // Abort/Retry/Ignore has no cancelling button, so Escape leaves the box open. The Retry click
    // is queued from inside this action, so it runs only after the Escape has been handled.
    WhenModal([] {
        QTest::keyClick(OpenBox(), Qt::Key_Escape);
        // Still asking: the person must choose.
        WhenModal([] { QTest::mouseClick(OpenBox()->findChild<QPushButton*>("Retry"), Qt::LeftButton); });
    });
    EXPECT_EQ(MessageDlg("text", mtError, mbAbortRetryIgnore), mrRetry);
}

TEST_F(QtDialogHostTest, AModalFormRunsUntilItsButtonSetsTheResult)
{
    auto* form = NewForm<TForm>(Application);
    form->SetBounds(0, 0, 200, 100);
    auto* ok = new TButton(form);
    ok->SetParent(form);
    ok->SetBounds(10, 10, 80, 25);
    ok->SetCaption("OK");
    ok->SetModalResult(mrOk);
    WhenModal([&] { QTest::mouseClick(backend.WidgetOf(ok), Qt::LeftButton); });
    // ShowModal returns the button's ModalResult, and after the loop the window is hidden.
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_FALSE(backend.WidgetOf(form)->isVisible());
}

// The ways a program ends a modal form by code, and the result ShowModal
// answers: the same in a window as in a headless run.
struct CodeEnding {
    const char* Way;
    std::function<void(TForm&)> Act;
    // The ModalResult that ShowModal is expected to return for this way of ending.
    TModalResult Result;
    // Whether the form is gone once the loop and the posted messages are done.
    bool Freed;
};

const CodeEnding kCodeEndings[] = {
    {"sets ModalResult", [](TForm& f) { f.SetModalResult(mrOk); }, mrOk, false},
    {"calls Close", [](TForm& f) { f.Close(); }, mrCancel, false},
    {"calls Hide", [](TForm& f) { f.Hide(); }, mrCancel, false},
    {"hides although OnCloseQuery refuses",
     [](TForm& f) {
         // The refusal is set before Hide, yet the case still expects mrCancel and the loop to
         // end: hiding does not ask OnCloseQuery.
         f.OnCloseQuery = TCloseQueryEvent::From([](TObject*, bool& canClose) { canClose = false; });
         f.Hide();
     },
     mrCancel, false},
    {"posts WM_CLOSE", [](TForm& f) { Application->PostMessage(f.Handle(), WM_CLOSE); }, mrCancel, false},
    {"calls Release", [](TForm& f) { f.Release(); }, mrCancel, true},
    {"frees the form", [](TForm& f) { FreeComponent(&f); }, mrCancel, true},
    {"sets ModalResult, OnClose frees",
     [](TForm& f) {
         // The OK result still comes back although OnClose frees the form.
         f.OnClose = TCloseEvent::From([](TObject*, TCloseAction& action) { action = caFree; });
         f.SetModalResult(mrOk);
     },
     mrOk, true},
};

class ModalFormClosedByCode : public QtDialogHostTest {
protected:
    // A modal form with one button that does what the program does on a click.
    TForm* NewModalForm(const std::function<void(TForm&)>& act)
    {
        auto* form = NewForm<TForm>(Application);
        form->SetBounds(0, 0, 200, 100);
        // Kept so that a test can click the button of the form made last.
        button_ = new TButton(form);
        button_->SetParent(form);
        button_->SetBounds(10, 10, 80, 25);
        button_->OnClick = TNotifyEvent::From([form, act](TObject*) { act(*form); });
        return form;
    }

    struct Ended {
        bool Stuck;
        TModalResult Result;
        bool Freed;
        bool WindowShows;
        bool WindowModal;
    };
    // Shows the form modally; `start` begins the program's act once the loop
    // runs. A loop that would never end is ended by freeing the form.
    Ended Run(TForm* form, const std::function<void()>& start)
    {
        // The link turns false once the form is freed, so later checks never touch a freed form
        // through its pointer.
        const TControlLink alive = form->Link();
        bool wasStuck = false;
        // This guard runs on a 5000 ms single shot: if the loop never ends, it frees the form so
        // that ShowModal returns, and it records the stall in wasStuck.
        QTimer stuck;
        stuck.setSingleShot(true);
        QObject::connect(&stuck, &QTimer::timeout, [alive, form, &wasStuck] {
            wasStuck = true;
            if (alive) FreeComponent(form);
        });
        stuck.start(5000);
        WhenModal(start);
        const TModalResult result = form->ShowModal();
        // Stopping the timer here keeps the guard from freeing the form while the checks below
        // run.
        stuck.stop();
        // Messages that were posted, such as Release or WM_CLOSE, are handled, and widgets waiting
        // for deletion are deleted, before the window is inspected.
        Application->ProcessMessages();
        backend.FlushDeletes();
        // The window is looked up only while the form lives, and a freed form counts as having no
        // window.
        QWidget* window = alive ? backend.WidgetOf(form) : nullptr;
        Ended ended{wasStuck, result, !alive, window != nullptr && window->isVisible(),
                    window != nullptr && window->windowModality() != Qt::NonModal};
        if (alive) FreeComponent(form);
        return ended;
    }

    // The same form under the headless host: the program acts as the
    // scripted action, or in OnShow with no script.
    std::pair<TModalResult, bool> RunHeadless(const CodeEnding& c, bool whileShowing)
    {
        // The headless host lives only in this call, and the Qt host is put back before returning.
        THeadlessDialogHost headless;
        Application->SetDialogHost(&headless);
        auto* form = NewForm<TForm>(Application);
        const TControlLink alive = form->Link();
        // With whileShowing, the act runs from OnShow. Otherwise the headless host runs it as the
        // next modal form's script.
        if (whileShowing)
            form->OnShow = TNotifyEvent::From([form, &c](TObject*) { c.Act(*form); });
        else
            headless.ActOnNextModal([&c](TCustomForm& f) { c.Act(static_cast<TForm&>(f)); });
        const TModalResult result = form->ShowModal();
        Application->ProcessMessages();
        const bool freed = !alive;
        if (alive) FreeComponent(form);
        Application->SetDialogHost(&host);
        return {result, freed};
    }

    TButton* button_ = nullptr;
};

TEST_F(ModalFormClosedByCode, EndsTheLoopFromATimerAsFromAClickAsHeadless)
{
    for (const CodeEnding& c : kCodeEndings) {
        SCOPED_TRACE(c.Way);
        {
            TForm* form = NewModalForm(c.Act);
            // The act runs from a queued timer, and a second run below makes the same act come
            // from a real click on the button.
            const Ended e = Run(form, [form, &c] { c.Act(*form); });
            EXPECT_FALSE(e.Stuck) << "from a timer";
            EXPECT_EQ(e.Result, c.Result) << "from a timer";
            EXPECT_EQ(e.Freed, c.Freed) << "from a timer";
            EXPECT_FALSE(e.WindowShows) << "from a timer";
            EXPECT_FALSE(e.WindowModal) << "from a timer";
        }
        {
            TForm* form = NewModalForm(c.Act);
            const Ended e = Run(form, [this] { QTest::mouseClick(backend.WidgetOf(button_), Qt::LeftButton); });
            EXPECT_FALSE(e.Stuck) << "from a click";
            EXPECT_EQ(e.Result, c.Result) << "from a click";
            EXPECT_EQ(e.Freed, c.Freed) << "from a click";
            EXPECT_FALSE(e.WindowShows) << "from a click";
            EXPECT_FALSE(e.WindowModal) << "from a click";
        }
        // The headless run has to match the result and freed state that the table expects for the
        // windowed runs.
        EXPECT_EQ(RunHeadless(c, false), std::make_pair(c.Result, c.Freed)) << "headless";
    }
}

TEST_F(ModalFormClosedByCode, WhileShowingEndsTheLoopAsHeadless)
{
    for (const CodeEnding& c : kCodeEndings) {
        SCOPED_TRACE(c.Way);
        {
            TForm* form = NewModalForm(c.Act);
            form->OnShow = TNotifyEvent::From([form, &c](TObject*) { c.Act(*form); });
            // Nothing is queued: the act in OnShow has to end the loop on its own.
            const Ended e = Run(form, [] {});
            EXPECT_FALSE(e.Stuck);
            EXPECT_EQ(e.Result, c.Result);
            EXPECT_EQ(e.Freed, c.Freed);
            EXPECT_FALSE(e.WindowShows);
        }
        EXPECT_EQ(RunHeadless(c, true), std::make_pair(c.Result, c.Freed)) << "headless";
    }
}

TEST_F(ModalFormClosedByCode, AWindowClosedThroughQtAsksTheForm)
{
    bool refuse = true;
    TForm* form = NewModalForm([](TForm& f) { f.SetModalResult(mrOk); });
    form->OnCloseQuery = TCloseQueryEvent::From([&refuse](TObject*, bool& canClose) { canClose = !refuse; });
    bool stayed = false;
    // The first close is refused. The queued check then sees the window still showing, lifts the
    // refusal and closes again, which ends the loop with mrCancel because no button set a result.
    const Ended e = Run(form, [&] {
        backend.WidgetOf(form)->close();
        WhenModal([&] {
            stayed = backend.WidgetOf(form)->isVisible();
            refuse = false;
            backend.WidgetOf(form)->close();
        });
    });
    EXPECT_TRUE(stayed) << "OnCloseQuery refused";
    EXPECT_FALSE(e.Stuck);
    EXPECT_EQ(e.Result, mrCancel);
    EXPECT_FALSE(e.WindowShows);
}

TEST_F(ModalFormClosedByCode, AWindowShownAgainAfterItsModalLoopIsNotModal)
{
    TForm* form = NewModalForm([](TForm& f) { f.SetModalResult(mrOk); });
    WhenModal([this] { QTest::mouseClick(backend.WidgetOf(button_), Qt::LeftButton); });
    ASSERT_EQ(form->ShowModal(), mrOk);
    // After its modal loop the form is shown again without modality, and no modal widget should
    // remain.
    form->Show();
    backend.AfterInput();
    ASSERT_TRUE(backend.WidgetOf(form)->isVisible());
    EXPECT_EQ(backend.WidgetOf(form)->windowModality(), Qt::NonModal);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
}  // namespace qvn::qt
