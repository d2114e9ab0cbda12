// The server manager's lookup window as a real window: shown modally through
// the Qt dialog host, worked with keys and clicks sent to its widgets.

#include <QApplication>
#include <QGuiApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "LookupWindow.h"
#include "gui/qt/Backend.h"
#include "gui/qt/DialogHost.h"
#include "support/ProcessState.h"
#include "support/VariantPrinting.h"
#include "vcl/Application.h"
#include "vcl/Button.h"
#include "vcl/Edit.h"
#include "vcl/Form.h"
#include "vcl/ListView.h"
#include "vcl/Screen.h"
#include "vcl/VclTestKit.h"

namespace qvn::qt {
namespace {

// Builds one result row as a variant array of its cells; the expected answers below are built the
// same way as the rows handed to the window.
Variant Row(std::initializer_list<Variant> cells) { return VarArrayOf(cells); }

// Two suppliers and an employee; one name is Chinese in the GB code page.
std::vector<Variant> Rows()
{
    // Two codes start with S, so typing s0 keeps two rows; E010 serves the current-text test. The
    // second name is left as raw bytes for the window to convert under the process code page.
    return {Row({Variant("S001"), Variant("Acme")}), Row({Variant("S002"), Variant("\xB9\xA9\xD3\xA6")}),
            Row({Variant("E010"), Variant("Bolt & Nut")})};
}

// Passing 0 for only_if_exists makes the server create the atom if it does not exist yet. A failed
// request gives a null reply and so XCB_ATOM_NONE. The reply is allocated by xcb and must be
// released with free.
xcb_atom_t Atom(xcb_connection_t* x, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// What the window manager sends when a person clicks the window's close box.
void CloseFromWindowManager(QWidget& window)
{
    // This is null when Qt runs on a platform other than X11, and the ASSERT then ends the helper.
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_NE(x11, nullptr);
    xcb_connection_t* x = x11->connection();
    // The message is zero-filled so unused fields are 0. Format 32 makes data five 32-bit words:
    // word 0 names the protocol and word 1 carries the timestamp.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(window.winId());
    message.type = Atom(x, "WM_PROTOCOLS");
    message.data.data32[0] = Atom(x, "WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    // With no propagation and an empty event mask, X delivers the event to the client that created
    // the window, which is this process, just as a window manager's message would arrive. The
    // flush sends it before the modal loop goes back to waiting.
    xcb_send_event(x, 0, message.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    xcb_flush(x);
}

// Members are built in declaration order. The code page is set first, and backend_ exists before
// host_, which keeps a reference to it.
class QtLookupWindowTest : public test::VclTest {
public:
    QWidget* WidgetOf(const TControl* control) const { return backend_.WidgetOf(control); }

protected:
    // The previous dialog host is captured before it is replaced, and the destructor puts it back
    // so later tests see the old host.
    QtLookupWindowTest() : previous_(&Application->DialogHost()) { Application->SetDialogHost(&host_); }
    ~QtLookupWindowTest() override { Application->SetDialogHost(previous_); }

    // Shows the window for the request; once its modal loop runs, work acts
    // on the window's widgets as a person would.
    Variant Show(TLookupWindowRequest request, std::function<void(TfrmLookupWindow&)> work)
    {
        // A zero-delay timer fires only once an event loop runs, here the modal loop that
        // ShowLookupWindow starts. That way work sees the shown window, and Show returns only
        // after work has ended that loop.
        QTimer::singleShot(0, [this, work = std::move(work)] {
            TfrmLookupWindow* window = OpenWindow();
            // If no window is found, the failure is recorded without aborting, and work is
            // skipped.
            if (window == nullptr) return ADD_FAILURE() << "no lookup window on screen";
            work(*window);
        });
        return ShowLookupWindow(request);
    }
    // Returns the first lookup window among the screen's forms, or null if there is none.
    static TfrmLookupWindow* OpenWindow()
    {
        for (int i = 0; i < Screen->FormCount(); ++i)
            if (auto* w = dynamic_cast<TfrmLookupWindow*>(Screen->Forms(i))) return w;
        return nullptr;
    }
    // Assumes the backend builds the list view as a QTreeWidget; the cast is not checked.
    QTreeWidget* List(const TfrmLookupWindow& w) const { return static_cast<QTreeWidget*>(WidgetOf(w.lvRows())); }
    // Collects the column-0 codes of the selected top-level rows in list order, or an empty list
    // when none is selected.
    static QStringList SelectedCodes(const QTreeWidget& list)
    {
        QStringList codes;
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            if (list.topLevelItem(i)->isSelected()) codes << list.topLevelItem(i)->text(0);
        return codes;
    }

    // The code page is 936 for every test, so the GB bytes in Rows are read as GB. A nested
    // ScopedProcessCodePage can override it for a single test.
    test::ScopedProcessCodePage codePage_{936};
    TQtBackend backend_;
    TQtDialogHost host_{backend_};

private:
    TDialogHost* previous_;
};

TEST_F(QtLookupWindowTest, AModalWindowWhoseFilterAndArrowsChooseTheRowOkAnswers)
{
    const Variant picked = Show({"PURMA", Rows(), false, ""}, [this](TfrmLookupWindow& w) {
        QWidget* window = WidgetOf(&w);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(window->windowTitle(), "PURMA");
        QTreeWidget* list = List(w);
        ASSERT_EQ(list->topLevelItemCount(), 3);
        // The columns say what they hold.
        EXPECT_FALSE(list->isHeaderHidden());
        EXPECT_EQ(list->headerItem()->text(0), "编号");
        EXPECT_EQ(list->headerItem()->text(1), "名称");
        EXPECT_EQ(list->topLevelItem(1)->text(1), "供应");

        // The filter has the focus: typing narrows the list, Down moves the choice.
        ASSERT_EQ(w.ActiveControl(), w.edFilter());
        // Lowercase s0 still keeps S001 and S002 and drops E010, so the match ignores case.
        QTest::keyClicks(WidgetOf(w.edFilter()), "s0");
        EXPECT_EQ(list->topLevelItemCount(), 2);
        EXPECT_EQ(SelectedCodes(*list), QStringList{"S001"});
        QTest::keyClick(WidgetOf(w.edFilter()), Qt::Key_Down);
        EXPECT_EQ(SelectedCodes(*list), QStringList{"S002"});
        // OK ends the modal loop, and Show returns the row selected at that moment.
        QTest::mouseClick(WidgetOf(w.btnOK()), Qt::LeftButton);
    });
    EXPECT_EQ(picked, Row({Variant("S002"), Variant("\xB9\xA9\xD3\xA6")}));
}

// The window opens over the form whose F2 asked for it (its window handle
// in the request), not in a corner of the screen.
TEST_F(QtLookupWindowTest, TheWindowOpensOverTheFormThatAsked)
{
    TForm owner(nullptr);
    // With bounds left 300, top 200, width 600 and height 500, the owner's centre is (600, 450).
    // The window's centre must land within 1 pixel of it, which allows for integer halving.
    owner.SetBounds(300, 200, 600, 500);
    TLookupWindowRequest request{"", Rows(), false, ""};
    request.Owner = owner.Handle();
    Show(request, [this, &owner](TfrmLookupWindow& w) {
        const TRect over = owner.BoundsRect();
        EXPECT_NEAR(w.Left() + w.Width() / 2, over.Left + over.Width() / 2, 1);
        EXPECT_NEAR(w.Top() + w.Height() / 2, over.Top + over.Height() / 2, 1);
        // The Qt window must stand where the model says, not where the platform would place it.
        EXPECT_EQ(WidgetOf(&w)->pos(), QPoint(w.Left(), w.Top()));
        EXPECT_EQ(WidgetOf(&w)->windowTitle(), "资料查询");
        // A cancel result ends the modal loop without choosing a row, so the test can finish.
        w.SetModalResult(mrCancel);
    });
}

// In a Big5 installation the window speaks traditional Chinese, in Big5.
TEST_F(QtLookupWindowTest, InABig5ProcessTheWindowsWordsAreTraditional)
{
    // This scope opens after the fixture's 936 one and closes first, so 950 holds only for this
    // test.
    const test::ScopedProcessCodePage big5(950);
    Show({"", Rows(), false, ""}, [this](TfrmLookupWindow& w) {
        EXPECT_EQ(WidgetOf(&w)->windowTitle(), "資料查詢");
        EXPECT_EQ(List(w)->headerItem()->text(0), "編號");
        EXPECT_EQ(List(w)->headerItem()->text(1), "名稱");
        EXPECT_EQ(static_cast<QPushButton*>(WidgetOf(w.btnOK()))->text(), "確定");
        w.SetModalResult(mrCancel);
    });
}

// In an English installation (the manager hands on its UI code page) the
// window speaks English.
TEST_F(QtLookupWindowTest, InAnEnglishInstallationTheWindowsWordsAreEnglish)
{
    TLookupWindowRequest request{"", Rows(), false, ""};
    // The request's own code page chooses English here, although the process still runs in 936.
    request.CodePage = "437";
    Show(request, [this](TfrmLookupWindow& w) {
        EXPECT_EQ(WidgetOf(&w)->windowTitle(), "Lookup");
        EXPECT_EQ(List(w)->headerItem()->text(0), "Code");
        EXPECT_EQ(List(w)->headerItem()->text(1), "Name");
        EXPECT_EQ(static_cast<QPushButton*>(WidgetOf(w.btnOK()))->text(), "OK");
        EXPECT_EQ(static_cast<QPushButton*>(WidgetOf(w.btnCancel()))->text(), "Cancel");
        w.SetModalResult(mrCancel);
    });
}

TEST_F(QtLookupWindowTest, TheRowOfTheCurrentTextIsChosenWhenTheWindowOpens)
{
    // The current text e01 preselects E010 as the window opens, and Return in the filter accepts
    // that row just as OK does.
    const Variant picked = Show({"PURMA", Rows(), false, "e01"}, [this](TfrmLookupWindow& w) {
        EXPECT_EQ(SelectedCodes(*List(w)), QStringList{"E010"});
        QTest::keyClick(WidgetOf(w.edFilter()), Qt::Key_Return);
    });
    EXPECT_EQ(picked, Row({Variant("E010"), Variant("Bolt & Nut")}));
}

TEST_F(QtLookupWindowTest, CancelEscapeAndClosingAnswerNothing)
{
    // Each entry is a different way to end the window without choosing a row, named so a failure
    // says which one.
    const std::pair<const char*, std::function<void(QtLookupWindowTest&, TfrmLookupWindow&)>> ways[] = {
        {"Cancel", [](QtLookupWindowTest& t, TfrmLookupWindow& w) { QTest::mouseClick(t.WidgetOf(w.btnCancel()), Qt::LeftButton); }},
        {"Escape", [](QtLookupWindowTest& t, TfrmLookupWindow& w) { QTest::keyClick(t.WidgetOf(w.edFilter()), Qt::Key_Escape); }},
        {"close box", [](QtLookupWindowTest& t, TfrmLookupWindow& w) { CloseFromWindowManager(*t.WidgetOf(&w)); }},
    };
    for (const auto& [name, way] : ways) {
        bool worked = false;
        // The binding is copied into an init-capture because a lambda cannot capture a structured
        // binding before C++20. The flag worked shows the window really appeared, so an empty
        // answer cannot come from a window that never opened.
        const Variant picked = Show({"PURMA", Rows(), false, "S001"}, [&, way = way](TfrmLookupWindow& w) {
            worked = true;
            way(*this, w);
        });
        EXPECT_TRUE(worked) << name;
        EXPECT_TRUE(picked.IsEmpty()) << name << ": " << VarDebugText(picked);
    }
}

TEST_F(QtLookupWindowTest, AScreenshotOfTheLookupWindowIsWritten)
{
    const QString dir = QStringLiteral(QVN_SCREENSHOT_DIR);
    // The folder comes from a compile-time macro and is created if it does not exist yet.
    ASSERT_TRUE(QDir().mkpath(dir));
    const QString file = dir + "/lookup-window.png";
    Show({"PURMA", Rows(), false, "S002"}, [&](TfrmLookupWindow& w) {
        // Pending paint events run first so the grab captures a drawn window.
        QApplication::processEvents();
        EXPECT_TRUE(WidgetOf(&w)->grab().save(file));
        w.SetModalResult(mrCancel);
    });
    EXPECT_GT(QFileInfo(file).size(), 0);
}

}  // namespace
}  // namespace qvn::qt
