#pragma once
// The payable job form in a real window, worked as a person works it: clicks
// and keys go through Qt's event delivery to the widgets.

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <gtest/gtest.h>

#include "batch/BatchFormFixture.h"
#include "gui/qt/Backend.h"
#include "job/VKLB58CF.h"

namespace qvn::test {

class JobFormWindowTest : public BatchFormTest {
public:
    JobFormWindowTest()
    {
        counter->Answer("GetSysInfo", SysInfoOf({{"Sys001", "1"}, {"Sys002", "/"}, {"QVN002", "ACME"},
                                                 {"SYS029", "Y"}, {"SYS030", "200312"}}));
        manager->Answer("Com_F2Window", Variant(DispatchPtr(RecordingDispatch::Make())));
        appServer->Answer("Request", Variant("T0001"));
    }

    // The form shown in its window; the start year-month as given (none when null).
    TfrmVKLB58* OpenForm(const char* start = "2024/03")
    {
        auto* form = StartedForm<TfrmVKLB58>();
        form->OnClose = TCloseEvent::From([](TObject*, TCloseAction& action) { action = caHide; });
        backend.Attach(*form);
        form->Show();
        backend.AfterInput();
        if (start != nullptr) form->ed01->SetText(start);
        backend.AfterInput();
        QApplication::processEvents();
        return form;
    }
    QWidget* WidgetOf(const TControl* control) const { return backend.WidgetOf(control); }
    // A left click in the middle of the control's widget.
    void Click(const TControl* control)
    {
        QWidget* widget = WidgetOf(control);
        ASSERT_NE(widget, nullptr) << control->Name();
        ASSERT_TRUE(widget->isVisible()) << control->Name();
        QTest::mouseClick(widget, Qt::LeftButton);
    }
    // Keys go to the widget the model has focused, as Qt's focus follows it.
    QWidget* Focused(const TCustomForm& form) const { return WidgetOf(form.ActiveControl()); }
    void Type(const TCustomForm& form, const char* keys) { QTest::keyClicks(Focused(form), keys); }
    void Press(const TCustomForm& form, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(Focused(form), key, modifiers);
    }
    // The job the server took last, by either button; Empty when none.
    Variant SentJob() const
    {
        for (const char* member : {"Request", "Request1"})
            if (const auto calls = appServer->CallsTo(member); !calls.empty()) return calls.back().args.at(0);
        return Variant();
    }
    // Grabs the form's window into the build folder's screenshots.
    void SaveScreenshot(TCustomForm& form, const QString& name)
    {
        const QString dir = QStringLiteral(QVN_SCREENSHOT_DIR);
        ASSERT_TRUE(QDir().mkpath(dir));
        const QString file = dir + "/" + name;
        ASSERT_TRUE(WidgetOf(&form)->grab().save(file));
        EXPECT_GT(QFileInfo(file).size(), 0);
    }

    qt::TQtBackend backend;
};

}  // namespace qvn::test
