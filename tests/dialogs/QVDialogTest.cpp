/*
 * Tests the common dialog base TfrmQVDialog. It takes its owner's caption and the design size,
 * border and font, and it converts its texts when created under the 950 interface. It routes F2 to
 * F4, whether pressed or sent as QVM messages, to overridable actions that by default focus a
 * control able to take the focus. Enter moves on like Tab except in memos and grids. The fixture
 * writes the interface code page into the client ini before each dialog is created, makes a
 * captioned owner form and adds named controls to a dialog.
 */
#include <gtest/gtest.h>

#include <vector>

#include "controls/QvMessages.h"
#include "dialogs/QVDialog.h"
#include "support/ProcessState.h"
#include "support/ZentorFixture.h"
#include "vcl/DBComboBox.h"
#include "vcl/DataSource.h"
#include "vcl/Edit.h"
#include "vcl/Grids.h"
#include "vcl/Label.h"
#include "vcl/Memo.h"
#include "vcl/VclTestKit.h"
#include "support/TestDataSet.h"

namespace qvn {
namespace {

// A dialog that records its key actions (and still focuses like the base).
class TRecordingDialog : public TfrmQVDialog {
public:
    using TfrmQVDialog::TfrmQVDialog;
    // Holds the action number 2, 3 or 4 with the key and control the action received.
    struct Call {
        int action;
        Word key;
        TWinControl* control;
    };
    std::vector<Call> calls;
    // Each override appends a record, so the order of calls can be checked afterwards.
    void F2Action(Word& key, TWinControl* c) override { calls.push_back({2, key, c}); }
    void F3Action(Word& key, TWinControl* c) override { calls.push_back({3, key, c}); }
    void F4Action(Word& key, TWinControl* c) override { calls.push_back({4, key, c}); }
};

class QVDialogTest : public test::VclTest {
protected:
    void Configure(const std::string& ui)
    {
        // The dialog reads this setting when it is created, so it must be written before NewForm.
        install_.WriteFile("client/ZentorC.ini", "[CodePage]\nUICodePage=" + ui + "\n");
    }
    TQVForm* Owner()
    {
        auto* owner = NewForm<TQVForm>(Application);
        owner->SetCaption("被通知人");
        return owner;
    }
    template <typename T>
    T* Add(TWinControl* parent, const std::string& name)
    {
        T* control = new T(parent->Owner() == Application ? static_cast<TComponent*>(parent) : parent);
        control->SetName(name);
        control->SetParent(parent);
        return control;
    }

    test::ScopedProcessCodePage codePage_{936};
    test::ZentorInstall install_;
    test::Robot robot_;
};

TEST_F(QVDialogTest, TakesItsOwnersCaptionAndTheDesignSettings)
{
    Configure("936");
    auto* dialog = NewForm<TfrmQVDialog>(Owner());
    EXPECT_EQ(dialog->Caption(), "被通知人");
    EXPECT_EQ(dialog->ClientWidth(), 394);
    EXPECT_EQ(dialog->ClientHeight(), 322);
    EXPECT_EQ(dialog->BorderStyle(), bsDialog);
    EXPECT_EQ(dialog->Font()->Name(), "宋体");
    EXPECT_TRUE(dialog->KeyPreview());
    // Without an owner the design caption stays.
    auto* alone = NewForm<TfrmQVDialog>(nullptr);
    // An ownerless dialog keeps the caption from its design.
    EXPECT_EQ(alone->Caption(), "QVForm");
    FreeComponent(alone);
}

TEST_F(QVDialogTest, ConvertsItsTextsWhenCreatedNotWhenShown)
{
    // Interface 950 converts texts, so the label is expected in Big5 bytes.
    Configure("950");
    // A dialog that puts a label on itself before the creation step, as a stored form would.
    struct TLabelDialog : TfrmQVDialog {
        // The label already exists when the base creation step runs, so that step converts its
        // caption.
        explicit TLabelDialog(TComponent* owner) : TfrmQVDialog(owner)
        {
            label = new TLabel(this);
            label->SetParent(this);
            label->SetCaption("用户");
        }
        TLabel* label;
    };
    auto* dialog = NewForm<TLabelDialog>(Owner());
    EXPECT_EQ(dialog->label->Caption(), "\xA5\xCE\xA4\xE1");  // 用戶 in Big5
    // The caption is taken from the owner unchanged, not converted.
    EXPECT_EQ(dialog->Caption(), "被通知人");                 // the owner's, as it stands
}

TEST_F(QVDialogTest, FunctionKeysAndControlMessagesReachTheActions)
{
    Configure("936");
    auto* dialog = NewForm<TRecordingDialog>(Owner());
    auto* first = Add<TEdit>(dialog, "edFirst");
    auto* second = Add<TEdit>(dialog, "edSecond");
    dialog->Show();

    robot_.PressKey(first, VK_F2);
    robot_.PressKey(second, VK_F4);
    robot_.PressKey(second, VK_F3);
    // F5 has no action, so four key presses give only three calls.
    robot_.PressKey(second, VK_F5);
    // The control travels as the LPARAM, and an LPARAM of 0 reaches the action as a null control.
    dialog->Perform(QVM_F2KEY, 0, reinterpret_cast<LPARAM>(second));
    dialog->Perform(QVM_F3KEY, 0, reinterpret_cast<LPARAM>(first));
    dialog->Perform(QVM_F4KEY, 0, 0);

    struct Expected {
        int action;
        Word key;
        TWinControl* control;
    };
    // Message-driven calls report the key matching their message, just as pressed keys do.
    const Expected expected[] = {{2, VK_F2, first},  {4, VK_F4, second}, {3, VK_F3, second},
                                 {2, VK_F2, second}, {3, VK_F3, first},  {4, VK_F4, nullptr}};
    ASSERT_EQ(dialog->calls.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(dialog->calls[i].action, expected[i].action) << i;
        EXPECT_EQ(dialog->calls[i].key, expected[i].key) << i;
        EXPECT_EQ(dialog->calls[i].control, expected[i].control) << i;
    }
    dialog->Hide();
}

TEST_F(QVDialogTest, DefaultActionsFocusTheControlWhenItCanTakeTheFocus)
{
    Configure("936");
    auto* dialog = NewForm<TfrmQVDialog>(Owner());
    auto* first = Add<TEdit>(dialog, "edFirst");
    auto* second = Add<TEdit>(dialog, "edSecond");
    auto* hidden = Add<TEdit>(dialog, "edHidden");
    hidden->SetVisible(false);
    dialog->Show();
    robot_.Focus(first);

    // The default action focuses the control carried by the message.
    dialog->Perform(QVM_F2KEY, 0, reinterpret_cast<LPARAM>(second));
    EXPECT_EQ(dialog->ActiveControl(), second);
    dialog->Perform(QVM_F3KEY, 0, reinterpret_cast<LPARAM>(hidden));
    // The hidden control cannot take the focus and the null one names none, so focus stays on
    // second.
    dialog->Perform(QVM_F4KEY, 0, 0);
    EXPECT_EQ(dialog->ActiveControl(), second);
    dialog->Hide();
}

TEST_F(QVDialogTest, EnterMovesOnExceptInMemosAndGrids)
{
    Configure("936");
    auto* dialog = NewForm<TfrmQVDialog>(Owner());
    auto* edit = Add<TEdit>(dialog, "ed01");
    auto* memo = Add<TMemo>(dialog, "me01");
    auto* grid = Add<TStringGrid>(dialog, "grUser");
    auto* last = Add<TEdit>(dialog, "ed02");
    // Enter moves like Tab, so each control needs a tab stop to be visited.
    for (TWinControl* c : std::initializer_list<TWinControl*>{edit, memo, grid, last}) c->SetTabStop(true);
    dialog->Show();

    robot_.PressKey(edit, VK_RETURN);
    EXPECT_EQ(dialog->ActiveControl(), memo);
    robot_.PressKey(memo, VK_RETURN);
    EXPECT_EQ(dialog->ActiveControl(), memo);
    // The grid keeps Enter for itself, so the focus stays on it.
    robot_.PressKey(grid, VK_RETURN);
    EXPECT_EQ(dialog->ActiveControl(), grid);
    robot_.PressKey(last, VK_RETURN);
    EXPECT_EQ(dialog->ActiveControl(), edit);  // round, as Tab goes
    EXPECT_EQ(edit->Text(), "");               // consumed, not typed
    dialog->Hide();
}

// Each item holds a code, a tab and a text. Under the converting 950 interface a data-bound combo
// box shows only the code, while an unbound one and every combo box under 936 show the whole item.
TEST_F(QVDialogTest, ConvertingInterfaceShowsTheCodeOfBoundComboBoxes)
{
    for (const char* ui : {"950", "936"}) {
        Configure(ui);
        auto* dialog = NewForm<TfrmQVDialog>(Owner());
        auto* data = new test::TTestDataSet(dialog, {"KIND"});
        data->AppendRow({"2"});
        data->Open();
        auto* source = new TDataSource(dialog);
        source->SetDataSet(data);
        auto* bound = Add<TwwDBComboBox>(dialog, "cboBound");
        auto* unbound = Add<TwwDBComboBox>(dialog, "cboFree");
        for (TwwDBComboBox* combo : {bound, unbound}) {
            combo->Items()->SetText("1\t现金\n2\t支票");
            combo->SetItemIndex(1);
        }
        bound->SetDataSource(source);
        bound->SetDataField("KIND");
        bound->SetItemIndex(1);
        dialog->Show();
        const bool converting = std::string(ui) == "950";
        EXPECT_EQ(bound->Text(), converting ? "2" : "2\t支票") << ui;
        EXPECT_EQ(unbound->Text(), "2\t支票") << ui;
        dialog->Hide();
        // Freeing the owner frees the dialog it owns along with it, so the next interface starts
        // fresh.
        FreeComponent(dialog->Owner());
    }
}

}  // namespace
}  // namespace qvn
