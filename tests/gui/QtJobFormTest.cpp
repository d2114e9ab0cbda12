// The payable job form in a real window: its Chinese captions drawn with a
// face that has their glyphs, and the screenshots of the form and of its
// periodic page.

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <memory>

#include "gui/JobFormWindow.h"
#include "gui/qt/Backend.h"
#include "controls/QvRadioButton.h"
#include "controls/SelectPnl.h"
#include "vcl/ComboBox.h"
#include "job/VKLB58CF.h"
#include "vcl/Label.h"
#include "vcl/PageControl.h"
#include "vcl/SpeedButton.h"

namespace qvn::test {
namespace {

using QtJobFormTest = JobFormWindowTest;

// Every character of every shown label is in the label's own face: no box
// stands in for a missing glyph, and the text is the design text, not bytes
// read in the wrong code page.
TEST_F(QtJobFormTest, ChineseCaptionsAreDrawnFromAFaceThatHasThem)
{
    auto* form = OpenForm();
    EXPECT_EQ(static_cast<QLabel*>(WidgetOf(form->lbl01))->text(), "起始年月");
    int checked = 0;
    for (QLabel* label : WidgetOf(form)->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(WidgetOf(form))) continue;
        const QFontMetrics metrics(label->font());
        for (const QChar c : label->text()) {
            if (c.unicode() < 0x80) continue;
            EXPECT_TRUE(metrics.inFont(c)) << label->text().toStdString() << ": U+" << std::hex << static_cast<unsigned>(c.unicode());
            ++checked;
        }
    }
    EXPECT_GT(checked, 0) << "no Chinese caption shown";
}

// While "all" is chosen the selection panel takes no input, and it looks so:
// its parts are disabled and drawn in the disabled colours, not in the
// text colour set for the enabled state.
TEST_F(QtJobFormTest, TheSelectionPanelLooksDisabledWhileAllObjectsAreChosen)
{
    auto* form = OpenForm();
    ASSERT_EQ(form->cbo03->ItemIndex(), TfrmVKLB58::kAllObjects);
    QWidget* panel = WidgetOf(form->sp02);
    ASSERT_NE(panel, nullptr);
    const auto drawnDisabled = [](QWidget* w, QPalette::ColorRole role) {
        return !w->isEnabled() && w->palette().color(QPalette::Disabled, role) != w->palette().color(QPalette::Active, role);
    };
    EXPECT_TRUE(drawnDisabled(panel, QPalette::WindowText));
    int parts = 0;
    for (QWidget* part : panel->findChildren<QWidget*>()) {
        if (!part->isVisibleTo(panel)) continue;
        EXPECT_TRUE(drawnDisabled(part, qobject_cast<QLineEdit*>(part) ? QPalette::Text : QPalette::WindowText))
            << part->metaObject()->className();
        ++parts;
    }
    EXPECT_GT(parts, 0);

    // Suppliers chosen: enabled, in the enabled colours.
    form->cbo03->SelectItem(TfrmVKLB58::kSuppliers);
    backend.AfterInput();
    EXPECT_TRUE(panel->isEnabled());
    for (QLineEdit* edit : panel->findChildren<QLineEdit*>()) EXPECT_TRUE(edit->isEnabled());
}

TEST_F(QtJobFormTest, AScreenshotOfTheJobFormIsWritten)
{
    auto* form = OpenForm();
    SaveScreenshot(*form, "job-form.png");
}

// The program's own radio buttons and check boxes are drawn as buttons with
// their captions and state, and no caption on the page is cut off: the model
// measured it in the face it is drawn with.
TEST_F(QtJobFormTest, ThePeriodicPageShowsItsChoicesAndWholeCaptions)
{
    auto* form = OpenForm();
    ASSERT_TRUE(robot.Click(form->btnPeriod));
    backend.AfterInput();
    QApplication::processEvents();
    QWidget* page = WidgetOf(form->tsPeriodOption);
    ASSERT_NE(page, nullptr);

    auto* everyday = qobject_cast<QRadioButton*>(WidgetOf(form->rdoEveryday));
    ASSERT_NE(everyday, nullptr);
    EXPECT_EQ(everyday->text(), "每天");
    EXPECT_TRUE(everyday->isChecked());
    ASSERT_NE(qobject_cast<QCheckBox*>(WidgetOf(form->edChangeDate)), nullptr);

    int buttons = 0;
    for (QAbstractButton* button : page->findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(page) || (!qobject_cast<QRadioButton*>(button) && !qobject_cast<QCheckBox*>(button)))
            continue;
        EXPECT_LE(button->sizeHint().width(), button->width()) << button->text().toStdString();
        ++buttons;
    }
    EXPECT_GE(buttons, 8);
    for (QLabel* label : page->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(page)) continue;
        EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), label->width())
            << label->text().toStdString();
    }
}

TEST_F(QtJobFormTest, AScreenshotOfThePeriodicPageIsWritten)
{
    auto* form = OpenForm();
    ASSERT_TRUE(robot.Click(form->btnPeriod));
    backend.AfterInput();
    QApplication::processEvents();
    ASSERT_EQ(form->pgOption->ActivePage(), form->tsPeriodOption);
    ASSERT_NE(WidgetOf(form->tsPeriodOption), nullptr);
    EXPECT_TRUE(WidgetOf(form->tsPeriodOption)->isVisible());
    SaveScreenshot(*form, "periodic-page.png");
}

}  // namespace
}  // namespace qvn::test
