// Widgets of a freed form serve the next form of its class: each shows the
// new control's state, never what the old control left in it, and what no
// new control takes is neither seen nor any control's.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>

#include "gui/qt/Backend.h"
#include "vcl/BitBtn.h"
#include "vcl/Bitmap.h"
#include "vcl/CheckBox.h"
#include "vcl/Colors.h"
#include "vcl/Edit.h"
#include "vcl/Grids.h"
#include "vcl/Label.h"
#include "vcl/ListView.h"
#include "vcl/Panel.h"
#include "vcl/VclTestKit.h"

namespace qvn::qt {
namespace {

// A class distinct from TForm that has TForm's constructors. It is used to open a form of a
// different class than the one that was freed.
class TOtherForm : public TForm {
public:
    using TForm::TForm;
};

// Creates a control of type C that is owned by the form and parented to it, always at the same
// bounds. The control made before and the one made after therefore sit at the same place.
template <typename C>
C* Place(TForm& form)
{
    auto* control = new C(&form);
    control->SetParent(&form);
    control->SetBounds(8, 8, 120, 60);
    return control;
}

// ColorToRGB's value holds red in the low byte, green in the next byte and blue in the third; this
// unpacks it into a QColor to compare with a palette. For example, 0x00FF0000 gives red 0, green
// 0, blue 255.
QColor Shown(TColor color)
{
    const int32_t rgb = ColorToRGB(color);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

class QtReuseTest : public test::VclTest {
protected:
    // Every form opened here is named "frmReused" and attached as soon as it is shown.
    template <typename F = TForm>
    F* OpenForm()
    {
        F* form = NewShownForm<F>("frmReused");
        backend.Attach(*form);
        return form;
    }
    QWidget* WidgetOf(const TControl* control) const { return backend.WidgetOf(control); }
    TQtBackend backend;
};

// A control left in some state, and the next form's control of the same kind.
struct LeftoverCase {
    // The label that SCOPED_TRACE shows for the case.
    const char* what;
    // Builds the control on the first form and leaves it in the state under test.
    std::function<TControl*(TForm&)> before;
    // Builds the control on the second form that must take the same widget.
    std::function<TControl*(TForm&)> after;
    // Checks the kept widget against the new control's own state.
    std::function<void(QWidget&, TControl&)> check;
};

// Fills the whole 4x2 strip with red so the button gets an icon. The case then requires a plain
// TButton that takes this widget to show no icon.
void GiveGlyph(TBitBtn& button)
{
    TBitmap strip(4, 2);  // two 2x2 images: up and disabled
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 2; ++y) strip.SetPixel(x, y, clRed);
    button.SetGlyph(strip);
}

const LeftoverCase kLeftovers[] = {
    {"a glyph button's picture",
     [](TForm& f) -> TControl* {
         auto* b = Place<TBitBtn>(f);
         GiveGlyph(*b);
         return b;
     },
     [](TForm& f) -> TControl* { return Place<TButton>(f); },
     [](QWidget& w, TControl&) { EXPECT_TRUE(static_cast<QPushButton&>(w).icon().isNull()); }},
    {"a check mark",
     [](TForm& f) -> TControl* {
         auto* c = Place<TCheckBox>(f);
         c->SetChecked(true);
         return c;
     },
     [](TForm& f) -> TControl* { return Place<TCheckBox>(f); },
     [](QWidget& w, TControl&) { EXPECT_EQ(static_cast<QCheckBox&>(w).checkState(), Qt::Unchecked); }},
    {"a caption",
     [](TForm& f) -> TControl* {
         auto* l = Place<TLabel>(f);
         l->SetCaption("old");
         return l;
     },
     [](TForm& f) -> TControl* {
         auto* l = Place<TLabel>(f);
         l->SetCaption("new");
         return l;
     },
     [](QWidget& w, TControl&) { EXPECT_EQ(static_cast<QLabel&>(w).text(), "new"); }},
    {"an edit's text",
     [](TForm& f) -> TControl* {
         auto* e = Place<TEdit>(f);
         e->SetText("typed before");
         return e;
     },
     [](TForm& f) -> TControl* { return Place<TEdit>(f); },
     [](QWidget& w, TControl&) { EXPECT_EQ(static_cast<QLineEdit&>(w).text(), ""); }},
    {"colours and a bold font",
     [](TForm& f) -> TControl* {
         auto* l = Place<TLabel>(f);
         l->SetColor(clRed);
         l->Font()->SetColor(clBlue);
         l->Font()->SetStyle(TFontStyles{fsBold});
         return l;
     },
     [](TForm& f) -> TControl* { return Place<TLabel>(f); },
     [](QWidget& w, TControl& c) {
         // The new label's own Color and Font color, whatever their defaults are, must be in the
         // palette, and bold must be gone.
         EXPECT_EQ(w.palette().color(QPalette::Window), Shown(c.Color()));
         EXPECT_EQ(w.palette().color(QPalette::WindowText), Shown(c.Font()->Color()));
         EXPECT_FALSE(w.font().bold());
     }},
    {"a disabled control",
     [](TForm& f) -> TControl* {
         auto* e = Place<TEdit>(f);
         e->SetEnabled(false);
         return e;
     },
     [](TForm& f) -> TControl* { return Place<TEdit>(f); }, [](QWidget& w, TControl&) { EXPECT_TRUE(w.isEnabled()); }},
    {"a control hidden after it showed",
     [](TForm& f) -> TControl* { return Place<TPanel>(f); },  // hidden below, once it has its widget
     [](TForm& f) -> TControl* { return Place<TPanel>(f); }, [](QWidget& w, TControl&) { EXPECT_TRUE(w.isVisible()); }},
    {"a panel's bevel on a plain container",
     [](TForm& f) -> TControl* {
         // The lowered bevel gives the old widget a frame. The next control is a test::TTestPanel,
         // and the taken QFrame must have its frameStyle set back to NoFrame.
         auto* p = Place<TPanel>(f);
         p->SetBevelOuter(bvLowered);
         return p;
     },
     [](TForm& f) -> TControl* { return Place<test::TTestPanel>(f); },
     [](QWidget& w, TControl&) { EXPECT_EQ(static_cast<QFrame&>(w).frameStyle(), QFrame::NoFrame); }},
    {"list rows and their columns",
     [](TForm& f) -> TControl* {
         auto* l = Place<TListView>(f);
         l->SetViewStyle(vsReport);
         l->Columns()->Add()->SetCaption("Code");
         l->Columns()->Add()->SetCaption("Name");
         for (const char* code : {"S001", "S002", "S003"}) {
             TListItem* item = l->Items()->Add();
             item->SetCaption(code);
             item->SubItems()->Add(std::string("n-") + code);
         }
         return l;
     },
     [](TForm& f) -> TControl* {
         auto* l = Place<TListView>(f);
         l->SetViewStyle(vsReport);
         l->Columns()->Add()->SetCaption("Code");
         l->Columns()->Add()->SetCaption("Name");
         l->Items()->Add()->SetCaption("T001");  // no sub-item
         return l;
     },
     [](QWidget& w, TControl&) {
         // The old rows and the second column's text must be gone: only one row remains, and its
         // column 1 is empty because T001 has no sub-item while S001 had one.
         auto& rows = static_cast<QTreeWidget&>(w);
         ASSERT_EQ(rows.topLevelItemCount(), 1);
         EXPECT_EQ(rows.topLevelItem(0)->text(0), "T001");
         EXPECT_EQ(rows.topLevelItem(0)->text(1), "");
     }},
    {"grid cells",
     [](TForm& f) -> TControl* {
         auto* g = Place<TStringGrid>(f);
         g->SetColCount(3);
         g->SetRowCount(3);
         for (int c = 0; c < 3; ++c)
             for (int r = 0; r < 3; ++r) g->SetCells(c, r, "x");
         return g;
     },
     [](TForm& f) -> TControl* {
         auto* g = Place<TStringGrid>(f);
         g->SetColCount(2);
         g->SetRowCount(2);
         return g;
     },
     [](QWidget& w, TControl&) {
         // Going from 3x3 to 2x2 must drop the extra row and the extra column. Cell (1,1), which
         // once held "x", must now read empty.
         auto& cells = static_cast<QTableWidget&>(w);
         EXPECT_EQ(cells.rowCount(), 2);
         EXPECT_EQ(cells.columnCount(), 2);
         EXPECT_EQ(cells.item(1, 1)->text(), "");
     }},
};

TEST_F(QtReuseTest, AKeptWidgetShowsTheNewControlsStateNotTheOldOnes)
{
    // For each case: build the control, let it get a widget, hide it, free the form; then a second
    // form must take that widget and show only the new control's state.
    for (const LeftoverCase& c : kLeftovers) {
        SCOPED_TRACE(c.what);
        TForm* first = OpenForm();
        TControl* old = c.before(*first);
        backend.AfterInput();
        // QPointer turns null if the widget is deleted, so the comparison below fails cleanly
        // instead of comparing against a dangling pointer.
        QPointer<QWidget> kept = WidgetOf(old);
        ASSERT_NE(kept, nullptr);
        // Every case hides its control before the form goes. In the "hidden after it showed" case
        // this is the state under test, and the new control must make the widget visible again.
        old->SetVisible(false);
        backend.AfterInput();
        // Leaves a button widget pressed, so the later check can require the taken button to be no
        // longer down.
        if (auto* button = qobject_cast<QAbstractButton*>(kept.data())) button->setDown(true);  // the click that closed it
        FreeComponent(first);

        TForm* second = OpenForm();
        TControl* next = c.after(*second);
        backend.AfterInput();
        // WidgetOf(next) must be the very widget that the freed form's control had.
        ASSERT_EQ(WidgetOf(next), kept) << "the freed form's widget was not taken";
        c.check(*kept, *next);
        if (auto* button = qobject_cast<QAbstractButton*>(kept.data())) {
            EXPECT_FALSE(button->isDown());
        }
        FreeComponent(second);
    }
}

TEST_F(QtReuseTest, WidgetsNoControlTakesAreNeitherSeenNorAnyControlsAndGoWithTheForm)
{
    TForm* first = OpenForm();
    TLabel* label = Place<TLabel>(*first);
    // QPointers follow deletion, so after the second form is freed the test can tell which widgets
    // were deleted.
    QPointer<QWidget> labelWidget, editWidget, panelWidget;
    auto* edit = Place<TEdit>(*first);
    auto* panel = Place<TPanel>(*first);
    auto* inner = new TEdit(first);
    inner->SetParent(panel);
    backend.AfterInput();
    labelWidget = WidgetOf(label);
    editWidget = WidgetOf(edit);
    panelWidget = WidgetOf(panel);
    QWidget* window = WidgetOf(first);
    FreeComponent(first);

    TForm* second = OpenForm();
    TLabel* only = Place<TLabel>(*second);
    backend.AfterInput();
    // The second form takes the first form's window and its label widget. The edit and panel
    // widgets that no new control takes must be hidden and belong to no control, and so must the
    // inner edit inside the panel.
    ASSERT_EQ(WidgetOf(second), window);
    EXPECT_EQ(WidgetOf(only), labelWidget);
    for (QWidget* left : {editWidget.data(), panelWidget.data()}) {
        ASSERT_NE(left, nullptr);
        EXPECT_FALSE(left->isVisible()) << left->metaObject()->className();
        EXPECT_EQ(backend.PeerOf(left), nullptr) << left->metaObject()->className();
    }
    // findChild returns the QLineEdit under the panel's widget, which was the inner edit's widget.
    EXPECT_EQ(backend.PeerOf(panelWidget->findChild<QLineEdit*>()), nullptr);

    // Kept no longer than the form that did not take them.
    FreeComponent(second);
    // Freeing the second form deletes the widgets it did not take. The label widget, now the
    // second form's, survives.
    EXPECT_TRUE(editWidget.isNull());
    EXPECT_TRUE(panelWidget.isNull());
    EXPECT_FALSE(labelWidget.isNull());
}

// A form of another class takes the window but none of its old children. Only the new edit's
// widget remains as a direct child, and its text is empty rather than "first".
TEST_F(QtReuseTest, AFormOfAnotherClassGetsTheWindowEmpty)
{
    TForm* first = OpenForm();
    Place<TEdit>(*first)->SetText("first");
    Place<TBitBtn>(*first);
    backend.AfterInput();
    QWidget* window = WidgetOf(first);
    FreeComponent(first);

    auto* second = OpenForm<TOtherForm>();
    auto* edit = Place<TEdit>(*second);
    backend.AfterInput();
    ASSERT_EQ(WidgetOf(second), window);
    EXPECT_NE(WidgetOf(edit), nullptr);
    const QList<QWidget*> children = window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(children.size(), 1);
    EXPECT_EQ(children[0], WidgetOf(edit));
    EXPECT_EQ(static_cast<QLineEdit*>(children[0])->text(), "");
}

}  // namespace
}  // namespace qvn::qt
