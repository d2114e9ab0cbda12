// The program form in real windows: the person's keys and clicks go through
// Qt's event delivery to the widgets and reach the model as the headless
// robot's do; what the model changes shows in the widgets.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "controls/ExtPageControl.h"
#include "form/ReadyFixture.h"
#include "gui/ConditionForm.h"
#include "gui/qt/Backend.h"
#include "gui/qt/Peer.h"
#include "gui/qt/Run.h"
#include "vcl/Button.h"
#include "vcl/CheckBox.h"
#include "vcl/ComboBox.h"
#include "vcl/Edit.h"
#include "vcl/Label.h"
#include "vcl/Messages.h"
#include "vcl/PageControl.h"
#include "vcl/TextMetrics.h"

namespace qvn::test {
namespace {

class QtFormTest : public ReadyFormTest {
protected:
    TfrmConditionJob* OpenForm()
    {
        auto* form = StartedForm<TfrmConditionJob>();
        backend.Attach(*form);
        form->Show();
        backend.AfterInput();
        return form;
    }
    QWidget* WidgetOf(const TControl* control) { return backend.WidgetOf(control); }
    // Keys go to the widget of the control the model has focused.
    QWidget* FocusedWidget(TCustomForm* form) { return WidgetOf(form->ActiveControl()); }

    qt::TQtBackend backend;
};

// The job the form built, without the submission time (header item 7).
Variant JobWithoutTime(const TfrmBaseGene& form)
{
    Variant job = form.JobParams();
    if (job.IsArray()) job[0][7] = Variant();
    return job;
}

TEST_F(QtFormTest, AWindowSessionBuildsTheSameJobAsTheRobot)
{
    auto* headless = StartedForm<TfrmConditionJob>();
    headless->Show();
    robot.Click(headless->edSupplier);
    robot.Type(headless->edSupplier, "S001");
    robot.PressKey(VK_TAB);
    robot.Type(headless->edYearMonth, "2024/03");
    robot.Click(headless->chkPosted);
    robot.PressKey(headless->cbKind, VK_DOWN);
    robot.Click(headless->btnOk);
    ASSERT_TRUE(headless->submitted) << headless->MessageTexts();
    const Variant expected = JobWithoutTime(*headless);
    FreeComponent(headless);

    auto* form = OpenForm();
    QTest::mouseClick(WidgetOf(form->edSupplier), Qt::LeftButton);
    ASSERT_EQ(form->ActiveControl(), form->edSupplier);
    QTest::keyClicks(FocusedWidget(form), "S001");
    QTest::keyClick(FocusedWidget(form), Qt::Key_Tab);
    ASSERT_EQ(form->ActiveControl(), form->edYearMonth);
    QTest::keyClicks(FocusedWidget(form), "2024/03");
    QTest::mouseClick(WidgetOf(form->chkPosted), Qt::LeftButton);
    QTest::keyClick(WidgetOf(form->chkPosted), Qt::Key_Tab);
    ASSERT_EQ(form->ActiveControl(), form->cbKind);
    QTest::keyClick(FocusedWidget(form), Qt::Key_Down);
    QTest::mouseClick(WidgetOf(form->btnOk), Qt::LeftButton);

    ASSERT_TRUE(form->submitted) << form->MessageTexts();
    EXPECT_EQ(JobWithoutTime(*form), expected);
    // The widgets show what the model holds.
    EXPECT_EQ(static_cast<QLineEdit*>(WidgetOf(form->edSupplier))->text(), "S001");
    EXPECT_TRUE(static_cast<QCheckBox*>(WidgetOf(form->chkPosted))->isChecked());
    EXPECT_EQ(static_cast<QComboBox*>(WidgetOf(form->cbKind))->currentText(), "发票");
}

TEST_F(QtFormTest, KeysReachTheModelsRulesNotQtsShortCuts)
{
    auto* form = OpenForm();
    form->edYearMonth->SetFocus();
    form->edSupplier->SetText("old");
    backend.AfterInput();
    // The label's accelerator focuses its edit, as the model's form answers Alt+U.
    QTest::keyClick(FocusedWidget(form), Qt::Key_U, Qt::AltModifier);
    EXPECT_EQ(form->ActiveControl(), form->edSupplier);
    // Typing replaces the text entering selected; Backspace takes one character.
    QTest::keyClicks(FocusedWidget(form), "AB");
    QTest::keyClick(FocusedWidget(form), Qt::Key_Backspace);
    EXPECT_EQ(form->edSupplier->Text(), "A");
    // Ctrl+A is no Qt short-cut here: the model's edit selects its text, which stays the model's.
    QTest::keyClick(FocusedWidget(form), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(form->edSupplier->Text(), "A");
    EXPECT_EQ(form->edSupplier->SelLength(), 1);
    EXPECT_EQ(static_cast<QLineEdit*>(WidgetOf(form->edSupplier))->selectedText(), "A");
    QTest::keyClick(FocusedWidget(form), Qt::Key_End);
    // An input method's Chinese arrives in the model in its code page.
    QInputMethodEvent composed;
    composed.setCommitString("供应");
    QApplication::sendEvent(FocusedWidget(form), &composed);
    EXPECT_EQ(form->edSupplier->Text(), "A\xB9\xA9\xD3\xA6");
    EXPECT_EQ(static_cast<QLineEdit*>(WidgetOf(form->edSupplier))->text(), "A供应");
}

TEST_F(QtFormTest, EnterMovesOnAsWithTheRobot)
{
    auto* headless = StartedForm<TfrmConditionJob>();
    headless->Show();
    robot.PressKey(headless->edSupplier, VK_RETURN);
    const std::string expected = headless->ActiveControl() != nullptr ? headless->ActiveControl()->Name() : "";
    FreeComponent(headless);
    ASSERT_EQ(expected, "edYearMonth");

    auto* form = OpenForm();
    QTest::mouseClick(WidgetOf(form->edSupplier), Qt::LeftButton);
    QTest::keyClick(FocusedWidget(form), Qt::Key_Return);
    ASSERT_NE(form->ActiveControl(), nullptr);
    EXPECT_EQ(form->ActiveControl()->Name(), expected);
}

TEST_F(QtFormTest, WidgetsFollowTheModel)
{
    auto* form = OpenForm();
    auto* edit = static_cast<QLineEdit*>(WidgetOf(form->edSupplier));
    auto* label = static_cast<QLabel*>(WidgetOf(form->lblYearMonth));

    form->edSupplier->SetText(form->lblYearMonth->Caption());
    EXPECT_EQ(edit->text(), "起始年月");
    EXPECT_EQ(label->text(), "起始年月");

    form->edSupplier->SetColor(TfrmBaseGene::kRequiredColor);
    EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xAF));

    form->edSupplier->SetBounds(30, 40, 120, 25);
    EXPECT_EQ(edit->geometry(), QRect(30, 40, 120, 25));

    form->edSupplier->SetEnabled(false);
    EXPECT_FALSE(edit->isEnabled());
    form->edSupplier->Hide();
    EXPECT_TRUE(edit->isHidden());

    form->chkPosted->SetChecked(true);
    EXPECT_TRUE(static_cast<QCheckBox*>(WidgetOf(form->chkPosted))->isChecked());
    form->cbKind->SetItemIndex(2);
    EXPECT_EQ(static_cast<QComboBox*>(WidgetOf(form->cbKind))->currentText(), "付款");

    // The second page: its tab is current and only its sheet shows.
    form->pgOption->SetActivePage(form->tsOption2);
    backend.AfterInput();
    EXPECT_TRUE(WidgetOf(form->tsOption2)->isVisible());
    EXPECT_TRUE(WidgetOf(form->tsOption1)->isHidden());
    auto* tabs = WidgetOf(form->pgOption)->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->currentIndex(), form->pgOption->TabIndex());
}

TEST_F(QtFormTest, ChineseCaptionsGetAFaceWithTheirGlyphs)
{
    auto* form = OpenForm();
    const QFontInfo face(WidgetOf(form->lblYearMonth)->font());
    EXPECT_TRUE(QFontDatabase::writingSystems(face.family()).contains(QFontDatabase::SimplifiedChinese))
        << face.family().toStdString();
}

TEST_F(QtFormTest, ClickingATabTurnsTheModelsPage)
{
    auto* form = OpenForm();
    auto* tabs = WidgetOf(form->pgOption)->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_GE(tabs->count(), 2);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    EXPECT_EQ(form->pgOption->ActivePage(), form->pgOption->PageForTab(1));
}

TEST_F(QtFormTest, AFormThatFreesItselfOnAClickLeavesNoWindowShown)
{
    auto* form = OpenForm();
    const TControlLink alive = form->Link();
    QPointer<QWidget> window = WidgetOf(form);
    QPointer<QWidget> cancel = WidgetOf(form->btnCancel);
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_FALSE(alive);
    backend.FlushDeletes();
    // Kept for the next form, hidden, and no control's any more.
    ASSERT_FALSE(window.isNull());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(backend.PeerOf(cancel), nullptr);
    for (QWidget* child : window->findChildren<QWidget*>()) EXPECT_EQ(backend.PeerOf(child), nullptr);
}

TEST_F(QtFormTest, AFreedFormsWindowServesTheNextFormAsANewOne)
{
    auto* first = OpenForm();
    QWidget* window = WidgetOf(first);
    // As the dialog host leaves a modal form's window.
    window->hide();
    window->setWindowModality(Qt::ApplicationModal);
    FreeComponent(first);

    auto* second = OpenForm();
    second->SetCaption("second");
    ASSERT_EQ(WidgetOf(second), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowModality(), Qt::NonModal);
    EXPECT_EQ(window->windowTitle(), "second");
    // Only the second form's controls are in it.
    for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const qt::TQtPeer* peer = backend.PeerOf(child);
        ASSERT_NE(peer, nullptr);
        EXPECT_EQ(peer->Widget(), child) << child->metaObject()->className() << " of the freed form";
    }
    EXPECT_EQ(static_cast<QLineEdit*>(WidgetOf(second->edSupplier))->text(), "");
}

TEST_F(QtFormTest, RunningAFormInQtEndsWhenThePersonClosesIt)
{
    auto* form = StartedForm<TfrmConditionJob>();
    const TControlLink alive = form->Link();
    TDialogHost* host = &Application->DialogHost();
    QTimer::singleShot(0, [form] {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* b = qobject_cast<QPushButton*>(w); b != nullptr && b->isVisible() && b->text() == "取消")
                return QTest::mouseClick(b, Qt::LeftButton);
        ADD_FAILURE() << "no Cancel button on screen";
        form->Close();  // so that the run ends all the same
    });
    qt::RunFormInQt(*form);
    EXPECT_FALSE(alive);
    EXPECT_EQ(&Application->DialogHost(), host);
}

TEST_F(QtFormTest, AScreenshotOfTheFormIsWritten)
{
    auto* form = OpenForm();
    form->edSupplier->SetText("S001");
    form->edYearMonth->SetText("2024/03");
    QWidget* window = WidgetOf(form);
    QApplication::processEvents();
    const QString dir = QStringLiteral(QVN_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(dir));
    // The test form of these tests, not the job form: it stays in the build folder.
    const QString file = dir + "/condition-test-form.png";
    ASSERT_TRUE(window->grab().save(file));
    EXPECT_GT(QFileInfo(file).size(), 0);
}

// A shell makes the windows before the program builds its form, so the form
// is laid out in the widths Qt draws (headless widths clip captions); a form
// run in windows of its own inside them leaves them as they were.
TEST(QtWindowsTest, FormsBuiltWhileTheWindowsLiveAreMeasuredAsQtDrawsThem)
{
    const TFont font;
    const std::string caption = "WWWWWWWWWW";
    const int headless = THeadlessTextMetrics().TextWidth(font, caption);
    ASSERT_EQ(CurrentTextMetrics().TextWidth(font, caption), headless) << "no windows yet";
    {
        qt::TQtWindows windows;
        const int drawn = CurrentTextMetrics().TextWidth(font, caption);
        EXPECT_GT(drawn, headless) << "a W is wider than the headless average";
        TDialogHost* before = &Application->DialogHost();
        {
            qt::TQtWindows inner;
            EXPECT_EQ(&Application->DialogHost(), before) << "the dialog host changes only while a form runs";
        }
        EXPECT_EQ(CurrentTextMetrics().TextWidth(font, caption), drawn) << "the inner windows handed the metrics back";
    }
    EXPECT_EQ(CurrentTextMetrics().TextWidth(font, caption), headless);
}

}  // namespace
}  // namespace qvn::test
