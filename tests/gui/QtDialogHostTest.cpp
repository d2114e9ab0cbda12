// Message dialogs and modal forms in Qt's own modal loops.

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

#include "gui/qt/Backend.h"
#include "gui/qt/DialogHost.h"
#include "vcl/Application.h"
#include "vcl/Button.h"
#include "vcl/Form.h"
#include "vcl/MessageDialog.h"
#include "vcl/VclTestKit.h"

namespace qvn::qt {
namespace {

class QtDialogHostTest : public test::VclTest {
protected:
    QtDialogHostTest() : previous_(&Application->DialogHost()) { Application->SetDialogHost(&host); }
    ~QtDialogHostTest() override { Application->SetDialogHost(previous_); }

    // Runs the action once the modal loop that is about to start has started.
    static void WhenModal(std::function<void()> action)
    {
        QTimer::singleShot(0, [action = std::move(action)] { action(); });
    }
    static QMessageBox* OpenBox() { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); }

    TQtBackend backend;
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
    const Case cases[] = {{mbYesNoCancel, mrCancel}, {mbYesNo, mrNo}, {TMsgDlgButtons{mbOK}, mrOk}};
    for (const Case& c : cases) {
        WhenModal([] { QTest::keyClick(OpenBox(), Qt::Key_Escape); });
        EXPECT_EQ(MessageDlg("text", mtWarning, c.buttons), c.escape);
    }
}

TEST_F(QtDialogHostTest, ABoxWithoutCancelButtonWaitsForAButton)
{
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
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_FALSE(backend.WidgetOf(form)->isVisible());
}

}  // namespace
}  // namespace qvn::qt
