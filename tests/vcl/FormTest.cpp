/*
 * These tests cover how a form lives and dies, how it closes, how keys are routed through it and
 * how it is shown modally, all on the VclTest fixture. The fixture supplies a shared string log, a
 * robot that types, clicks and processes queued messages, and the Application and Screen objects.
 * Each test builds forms with NewForm or NewShownForm and attaches handlers that append to the
 * log. It then drives the forms through the robot and compares the log and the form state.
 * CloseTest adds MakeForm, which records the close action each form is offered and replaces it
 * with a chosen one. Deferred freeing is watched through a TControlLink taken beforehand, which
 * reads false once the form is gone.
 */
#include <gtest/gtest.h>

#include <memory>

#include "support/ErrorOf.h"
#include "vcl/MessageDialog.h"
#include "VclTestKit.h"

namespace qvn::test {
namespace {

// A form with a member its OnDestroy handler reads: proves the handler runs
// while the derived form is still intact.
class TLifeForm : public TForm {
public:
    // All handlers are installed here, yet the log holds "create life" as soon as NewForm returns,
    // so OnCreate fires only after this constructor body has finished.
    explicit TLifeForm(TComponent* owner, std::vector<std::string>* log) : TForm(owner), log_(log)
    {
        OnCreate = TNotifyEvent::Of<&TLifeForm::FormCreate>(this);
        OnDestroy = TNotifyEvent::Of<&TLifeForm::FormDestroy>(this);
        OnShow = TNotifyEvent::From([this](TObject*) { log_->push_back("show"); });
        OnHide = TNotifyEvent::From([this](TObject*) { log_->push_back("hide"); });
    }
    // "freed" is expected after "destroy life", which shows OnDestroy runs before the derived
    // destructor.
    ~TLifeForm() override { log_->push_back("freed"); }

private:
    void FormCreate(TObject*) { log_->push_back("create " + *label_); }
    void FormDestroy(TObject*) { log_->push_back("destroy " + *label_); }
    std::vector<std::string>* log_;
    // The label sits on the heap so FormDestroy dereferences a member that would be invalid if the
    // handler ran after TLifeForm's members were destroyed; the expected "destroy life" shows it
    // still holds "life".
    std::unique_ptr<std::string> label_ = std::make_unique<std::string>("life");
};

using FormTest = VclTest;

TEST_F(FormTest, CreationAndDestructionEventsRunOnAnIntactForm)
{
    auto* form = NewForm<TLifeForm>(Application, &log);
    EXPECT_EQ(log, std::vector<std::string>{"create life"});
    form->Show();
    EXPECT_TRUE(form->Visible());
    EXPECT_TRUE(form->Active());
    // Freeing a shown form hides it first, so "hide" comes before "destroy life", and afterwards
    // Screen has no active form.
    FreeComponent(form);
    EXPECT_EQ(log, (std::vector<std::string>{"create life", "show", "hide", "destroy life", "freed"}));
    EXPECT_EQ(Screen->ActiveForm(), nullptr);

    // Freed through its owner, the form hears it the same way.
    log.clear();
    // An owner with no owner of its own: deleting it frees the owned form, which was never shown,
    // so no show or hide entries appear.
    auto* owner = new TComponent(nullptr);
    NewForm<TLifeForm>(owner, &log);
    delete owner;
    EXPECT_EQ(log, (std::vector<std::string>{"create life", "destroy life", "freed"}));
}

// OnCreate fails: the caller of NewForm hears of it, nobody is shown a box,
// and no half-made form stays behind.
class TFailingForm : public TLifeForm {
public:
    // The base constructor's OnCreate is replaced by a throwing one, so "create life" never
    // reaches the log.
    TFailingForm(TComponent* owner, std::vector<std::string>* log) : TLifeForm(owner, log)
    {
        OnCreate = TNotifyEvent::From([](TObject*) { throw EConvertError("'' is not a valid date"); });
    }
};

TEST_F(FormTest, AnOnCreateErrorPassesOnAndTheFormIsFreed)
{
    // ErrorOf runs the lambda and returns the message of the EConvertError it throws; the
    // half-made form is still destroyed, firing OnDestroy and the destructor.
    EXPECT_EQ(ErrorOf<EConvertError>([this] { NewForm<TFailingForm>(Application, &log); }), "'' is not a valid date");
    EXPECT_EQ(log, (std::vector<std::string>{"destroy life", "freed"}));
    EXPECT_EQ(Screen->FormCount(), 0);
    EXPECT_TRUE(robot.Dialogs().empty());
    // CreateForm lets the same error through, and a form that failed to create never becomes the
    // main form.
    EXPECT_THROW(Application->CreateForm<TFailingForm>(&log), EConvertError);
    EXPECT_EQ(Application->MainForm(), nullptr);
}

// Closes with a configured action and counts what happened.
class CloseTest : public VclTest {
protected:
    // The form is shown and named frmClose; OnClose logs the action it was offered, as a number,
    // before overwriting it, and OnDestroy logs "destroy".
    TForm* MakeForm(TCloseAction action)
    {
        TForm* form = NewShownForm("frmClose");
        form->OnClose = TCloseEvent::From([this, action](TObject*, TCloseAction& a) {
            log.push_back("close " + std::to_string(a));
            a = action;
        });
        form->OnDestroy = TNotifyEvent::From([this](TObject*) { log.push_back("destroy"); });
        return form;
    }
};

TEST_F(CloseTest, EveryCloseActionDoesWhatItSays)
{
    struct Case {
        TCloseAction action;
        bool visible;
        TWindowState state;
    };
    // None of these three actions frees the form: caNone leaves it visible, caHide hides it, and
    // caMinimize keeps it visible but minimized.
    for (const Case& c : {Case{caNone, true, wsNormal}, Case{caHide, false, wsNormal}, Case{caMinimize, true, wsMinimized}}) {
        log.clear();
        TForm* form = MakeForm(c.action);
        form->Close();
        EXPECT_EQ(log, std::vector<std::string>{"close 1"}) << c.action;  // offered caHide first
        EXPECT_EQ(form->Visible(), c.visible) << c.action;
        EXPECT_EQ(form->WindowState(), c.state) << c.action;
        // ProcessMessages returns how many messages it handled; zero shows none of these actions
        // queued a release.
        EXPECT_EQ(robot.ProcessMessages(), 0) << c.action;
        FreeComponent(form);
    }
}

TEST_F(CloseTest, CloseWithTheFreeActionReleasesTheFormThroughTheQueue)
{
    TForm* form = MakeForm(caFree);
    const TControlLink alive = form->Link();
    // The button is owned and parented by the form, so it goes when the form is freed.
    auto* btn = new TTestButton(form, form, "btnClose");
    // The form closes from inside its own button's click handler, which then
    // still uses the form: it must still be there.
    btn->OnClick = TNotifyEvent::From([&](TObject*) {
        form->Close();
        // Closing with caFree only queues the release, so the form and its caption can still be
        // read inside the handler; the caption is expected to be empty.
        log.push_back("after close, caption '" + form->Caption() + "'");
    });
    EXPECT_TRUE(robot.Click(btn));
    EXPECT_TRUE(alive);
    EXPECT_EQ(Screen->FormCount(), 1);
    // Exactly one queued message, the release, is handled; after it the link is dead and Screen
    // lists no forms.
    EXPECT_EQ(robot.ProcessMessages(), 1);
    EXPECT_FALSE(alive);
    EXPECT_EQ(Screen->FormCount(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"close 1", "after close, caption ''", "destroy"}));
}

TEST_F(CloseTest, APostedCloseRequestClosesTheFormWhenTheQueueIsProcessed)
{
    TForm* form = MakeForm(caFree);
    const TControlLink alive = form->Link();
    ASSERT_TRUE(Application->PostMessage(form->Handle(), WM_CLOSE));
    ASSERT_TRUE(Application->PostMessage(form->Handle(), WM_USER + 1));  // queued behind it: dropped with the form
    // Posting only queues the messages: OnClose has not run yet.
    EXPECT_TRUE(log.empty());
    robot.ProcessMessages();
    EXPECT_FALSE(alive);
    // Only the close and the destroy show up; the WM_USER + 1 message leaves no trace.
    EXPECT_EQ(log, (std::vector<std::string>{"close 1", "destroy"}));
}

TEST_F(CloseTest, CloseQueryCanRefuseAndReleaseIsIdempotent)
{
    TForm* form = MakeForm(caFree);
    // A refusing OnCloseQuery stops Close before OnClose runs, so nothing is logged and nothing is
    // queued.
    form->OnCloseQuery = TCloseQueryEvent::From([](TObject*, bool& canClose) { canClose = false; });
    form->Close();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(Application->PendingMessages(), 0u);
    form->Release();
    // A second Release adds nothing: only one message is pending.
    form->Release();
    EXPECT_EQ(Application->PendingMessages(), 1u);
    // The queued release frees the form even though OnCloseQuery refuses closing.
    robot.ProcessMessages();
    EXPECT_EQ(Screen->FormCount(), 0);
}

TEST_F(FormTest, KeyPreviewLetsTheFormSeeAndConsumeKeysFirst)
{
    TForm* form = NewShownForm("frmKeys");
    auto* ed = new TTestEdit(form, form, "ed");
    form->OnKeyDown = TKeyEvent::From([&](TObject*, Word& key, TShiftState shift) {
        log.push_back("form down " + std::to_string(key) + (shift.Contains(ssCtrl) ? " ctrl" : ""));
        // Zeroing the key in the form's OnKeyDown keeps it from the edit's OnKeyDown, though the
        // edit still gets the key up, since the form has no OnKeyUp.
        if (key == VK_F2) key = 0;
    });
    form->OnKeyPress = TKeyPressEvent::From([&](TObject*, char& key) {
        log.push_back(std::string("form press ") + key);
        if (key == 'x') key = 0;
    });
    ed->OnKeyDown = TKeyEvent::From([&](TObject*, Word& key, TShiftState) { log.push_back("edit down " + std::to_string(key)); });
    ed->OnKeyPress = TKeyPressEvent::From([&](TObject*, char& key) { log.push_back(std::string("edit press ") + key); });
    ed->OnKeyUp = TKeyEvent::From([&](TObject*, Word& key, TShiftState) { log.push_back("edit up " + std::to_string(key)); });

    robot.Focus(ed);
    robot.PressKey(VK_F2);  // without key preview only the edit sees it
    EXPECT_EQ(log, (std::vector<std::string>{"edit down 113", "edit up 113"}));

    log.clear();
    form->SetKeyPreview(true);
    robot.PressKey(VK_F2);  // consumed by the form; F2 makes no character
    EXPECT_EQ(log, (std::vector<std::string>{"form down 113", "edit up 113"}));

    log.clear();
    robot.PressKey('X', {ssCtrl});  // Ctrl+X: the character is control character 24
    // The five entries are form down, edit down, the two press entries carrying control character
    // 24, and edit up; only the first two are compared, as they are printable.
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[0], "form down 88 ctrl");
    EXPECT_EQ(log[1], "edit down 88");

    log.clear();
    // The form zeroes 'x' in OnKeyPress, so the edit never receives it and its text becomes "ab".
    robot.Type(ed, "axb");
    // Each character: key down (form, edit), key press (form, edit unless consumed).
    EXPECT_EQ(ed->Text(), "ab");
    EXPECT_EQ(std::count(log.begin(), log.end(), "edit press x"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "form press x"), 1);
}

TEST_F(FormTest, KeyPreviewIsOffByDefault)
{
    TForm* form = NewShownForm("frmKeys");
    auto* ed = new TTestEdit(form, form, "ed");
    form->OnKeyDown = TKeyEvent::From([&](TObject*, Word&, TShiftState) { log.push_back("form"); });
    ed->OnKeyDown = TKeyEvent::From([&](TObject*, Word&, TShiftState) { log.push_back("edit"); });
    // This PressKey overload aims the keystroke at the edit; with preview off, the form's handler
    // stays silent.
    robot.PressKey(ed, VK_F4);
    EXPECT_EQ(log, std::vector<std::string>{"edit"});
}

TEST_F(FormTest, NoKeystrokeReachesAControlOfADisabledFormOrUnderADisabledParent)
{
    TForm* form = NewShownForm("frmBusy");
    form->SetKeyPreview(true);
    auto* ed = new TTestEdit(form, form, "ed");
    auto* pnl = new TTestPanel(form, form, "pnl");
    auto* inner = new TTestEdit(form, pnl, "inner");
    auto* next = new TTestEdit(form, form, "next");
    // listen installs down, press and up handlers that log the control's name with the event, so
    // any keystroke that leaks through shows up in the log.
    const auto listen = [&](TWinControl* c) {
        const auto note = [&, c](const std::string& what) { log.push_back(c->Name() + " " + what); };
        c->OnKeyDown = TKeyEvent::From([note](TObject*, Word& key, TShiftState) { note("down " + std::to_string(key)); });
        c->OnKeyPress = TKeyPressEvent::From([note](TObject*, char& key) { note(std::string("press ") + key); });
        c->OnKeyUp = TKeyEvent::From([note](TObject*, Word& key, TShiftState) { note("up " + std::to_string(key)); });
    };
    listen(form);
    listen(ed);
    listen(inner);
    // A logging OnShortCut proves that short-cuts are blocked as well.
    form->OnShortCut = TShortCutEvent::From([&](TMessage&, bool&) { log.push_back("short-cut"); });
    robot.Focus(ed);

    // The form held disabled (a run in progress) with a modal form over it:
    // the modal form takes keys, the form below none, not even short-cuts
    // or navigation.
    form->SetEnabled(false);
    auto* dialog = NewForm<TForm>(Application);
    dialog->SetName("dlg");
    auto* answer = new TTestEdit(dialog, dialog, "answer");
    // The script runs while the dialog is modal: typing reaches the dialog's edit, while strokes
    // sent straight to ed, including Tab and Ctrl+S, must produce no log entries.
    robot.OnNextModalForm([&](TCustomForm&) {
        robot.Type(answer, "ok");
        SendKeyStrokeTo(ed, 'A');
        SendKeyStrokeTo(ed, VK_TAB);
        SendKeyStrokeTo(ed, 'S', {ssCtrl});
        EXPECT_EQ(SendCharStroke(ed, 'a'), 0);
    });
    dialog->ShowModal();
    EXPECT_EQ(answer->Text(), "ok");
    // Neither the disabled form, its controls nor its short-cut handler saw anything.
    EXPECT_EQ(log, std::vector<std::string>{});
    FreeComponent(dialog);

    // Still disabled and active again: the robot's keys and typing change nothing.
    robot.PressKey(VK_F2);
    robot.Type(ed, "typed");
    robot.PressKey(VK_F2);
    // Typing at the disabled form's edit left its text empty.
    EXPECT_EQ(ed->Text(), "");
    EXPECT_EQ(log, std::vector<std::string>{});

    // A disabled parent, or the control itself disabled.
    form->SetEnabled(true);
    // inner itself stays enabled; only its panel is disabled, which is enough to block it, while
    // next is blocked by its own disabled state.
    pnl->SetEnabled(false);
    SendKeyStrokeTo(inner, 'A');
    EXPECT_EQ(SendCharStroke(inner, 'a'), 0);
    next->SetEnabled(false);
    SendKeyStrokeTo(next, 'A');
    EXPECT_EQ(SendCharStroke(next, 'a'), 0);
    EXPECT_EQ(log, std::vector<std::string>{});

    // Enabled again, the same keystroke arrives.
    robot.PressKey(ed, 'A');
    // With preview on, the form sees each stage first, in the order down, press, up; the character
    // is a lowercase 'a' because no Shift is held.
    EXPECT_EQ(log, (std::vector<std::string>{"frmBusy down 65", "ed down 65", "frmBusy press a", "ed press a",
                                             "frmBusy up 65", "ed up 65"}));
}

TEST_F(FormTest, EnterInTheFormsKeyPressMovesToTheNextControlAndTheDefaultButtonTakesItFirst)
{
    TForm* form = NewShownForm("frmEnter");
    form->SetKeyPreview(true);
    auto* a = new TTestEdit(form, form, "a");
    auto* b = new TTestEdit(form, form, "b");
    auto* ok = new TTestButton(form, form, "ok");
    form->OnKeyPress = TKeyPressEvent::From([&](TObject*, char& key) {
        if (key != '\r') return;
        // WM_NEXTDLGCTL with zero arguments moves focus to the next control; zeroing the key keeps
        // Enter from the edit.
        form->Perform(WM_NEXTDLGCTL, 0, 0);
        key = 0;
    });
    robot.Focus(a);
    robot.PressKey(VK_RETURN);
    EXPECT_TRUE(b->Focused());

    int clicks = 0;
    ok->OnClick = TNotifyEvent::From([&](TObject*) { ++clicks; });
    // Once ok is the default button, Enter clicks it before the form's OnKeyPress can move focus,
    // so b keeps the focus.
    ok->Default = true;
    robot.PressKey(VK_RETURN);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(b->Focused());
}

TEST_F(FormTest, EscapeHandledByTheFormClosesIt)
{
    TForm* form = NewShownForm("frmEsc");
    form->SetKeyPreview(true);
    auto* ed = new TTestEdit(form, form, "ed");
    form->OnKeyDown = TKeyEvent::From([&](TObject*, Word& key, TShiftState) {
        if (key == VK_ESCAPE) form->Close();
    });
    form->OnClose = TCloseEvent::From([](TObject*, TCloseAction& a) { a = caFree; });
    const TControlLink alive = form->Link();
    // Close runs inside the key handler with caFree, so the form outlives the keystroke and is
    // freed only when messages are processed.
    robot.PressKey(ed, VK_ESCAPE);
    EXPECT_TRUE(alive);
    robot.ProcessMessages();
    EXPECT_FALSE(alive);
}

TEST_F(FormTest, ShowModalRunsTheScriptUntilModalResultIsSet)
{
    TForm* owner = NewShownForm("frmMain");
    auto* dlg = NewForm<TForm>(Application);
    dlg->SetName("dlgAsk");
    dlg->SetCaption("Ask");
    auto* ed = new TTestEdit(dlg, dlg, "ed");
    auto* ok = new TTestButton(dlg, dlg, "ok");
    ok->OnClick = TNotifyEvent::From([&](TObject*) { dlg->SetModalResult(mrOk); });
    dlg->OnShow = TNotifyEvent::From([&](TObject*) { log.push_back("show, active form " + Screen->ActiveForm()->Name()); });

    // The script runs once the dialog is modal and active; clicking ok sets ModalResult to mrOk,
    // which ends ShowModal.
    robot.OnNextModalForm([&](TCustomForm& f) {
        EXPECT_TRUE(f.IsModal());
        EXPECT_EQ(Screen->ActiveForm(), &f);
        robot.Type(ed, "42");
        robot.Click(ok);
    });
    EXPECT_EQ(dlg->ShowModal(), mrOk);
    EXPECT_EQ(ed->Text(), "42");
    EXPECT_FALSE(dlg->Visible());
    EXPECT_FALSE(dlg->IsModal());
    EXPECT_EQ(Screen->ActiveForm(), owner);  // the form that was active before is again
    EXPECT_EQ(log, std::vector<std::string>{"show, active form frmMain"});
    // The robot records each modal form shown, with its name and result.
    ASSERT_EQ(robot.ModalForms().size(), 1u);
    EXPECT_EQ(robot.ModalForms()[0].Name, "dlgAsk");
    EXPECT_EQ(robot.ModalForms()[0].Result, mrOk);

    // Unscripted, the dialog's window is closed: cancel.
    EXPECT_EQ(dlg->ShowModal(), mrCancel);
    // A form that refuses to close still ends with cancel: nobody is there to wait for.
    dlg->OnCloseQuery = TCloseQueryEvent::From([](TObject*, bool& can) { can = false; });
    // With closing refused, the result is still mrCancel and the dialog ends hidden.
    EXPECT_EQ(dlg->ShowModal(), mrCancel);
    EXPECT_FALSE(dlg->Visible());

    dlg->Show();
    // ShowModal on an already visible form throws EInvalidOperation with this message.
    EXPECT_EQ(ErrorOf<EInvalidOperation>([&] { dlg->ShowModal(); }), "Cannot make a visible window modal");
}

TEST_F(FormTest, AModalFormClosedWithTheFreeActionIsFreedByTheNextProcessMessages)
{
    auto* dlg = NewForm<TForm>(Application);
    dlg->OnClose = TCloseEvent::From([](TObject*, TCloseAction& a) { a = caFree; });
    const TControlLink alive = dlg->Link();
    // The script sets the result directly, and OnClose's caFree queues a release that takes effect
    // only at the next ProcessMessages.
    robot.OnNextModalForm([](TCustomForm& f) { f.SetModalResult(mrYes); });
    EXPECT_EQ(dlg->ShowModal(), mrYes);
    EXPECT_TRUE(alive);
    robot.ProcessMessages();
    EXPECT_FALSE(alive);
}

TEST_F(FormTest, ActiveControlSetBeforeShowingIsFocusedWhenShown)
{
    auto* form = NewForm<TForm>(Application);
    auto* a = new TTestEdit(form, form, "a");
    auto* b = new TTestEdit(form, form, "b");
    Trace(a);
    Trace(b);
    // Setting the active control on a hidden form neither focuses b nor fires its enter event;
    // both wait for Show.
    form->SetActiveControl(b);
    EXPECT_FALSE(b->Focused());
    EXPECT_TRUE(log.empty());
    form->Show();
    EXPECT_TRUE(b->Focused());
    EXPECT_EQ(log, std::vector<std::string>{"enter b"});
    auto* stranger = NewForm<TForm>(Application);
    auto* s = new TTestEdit(stranger, stranger, "s");
    // A control from another form is rejected, and the active control stays b.
    EXPECT_THROW(form->SetActiveControl(s), EInvalidOperation);
    EXPECT_EQ(form->ActiveControl(), b);
}

TEST_F(FormTest, ClientAreaFollowsTheBorderStyleAndPositionCentresOnTheScreen)
{
    auto* form = NewForm<TForm>(Application);
    form->SetBounds(0, 0, 400, 300);
    // 400 - 2*4 = 392 wide and 300 - 2*4 - 19 = 273 high.
    EXPECT_EQ(form->ClientRect(), Rect(0, 0, 392, 273));  // sizeable: 4 px borders, 19 px caption
    form->SetBorderStyle(bsDialog);
    // A dialog border is 3 px: 400 - 6 = 394 and 300 - 6 - 19 = 275.
    EXPECT_EQ(form->ClientRect(), Rect(0, 0, 394, 275));
    form->SetClientWidth(394);
    form->SetClientHeight(322);
    EXPECT_EQ(form->Width(), 400);
    // 322 + 6 + 19 = 347.
    EXPECT_EQ(form->Height(), 347);
    form->SetPosition(poScreenCenter);
    form->Show();
    // On a 1024 x 768 screen the form is centred at left 312 and top 210, from (768 - 347) / 2
    // with integer division.
    EXPECT_EQ(form->Left(), (1024 - 400) / 2);
    EXPECT_EQ(form->Top(), (768 - 347) / 2);
}

}  // namespace
}  // namespace qvn::test
