// Controls with parts of their own in real widgets: glyphs, list rows, grid cells.

#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QTimer>
#include <QPushButton>
#include <QTest>
#include <QTableWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "gui/qt/Backend.h"
#include "vcl/BitBtn.h"
#include "vcl/Bitmap.h"
#include "vcl/Edit.h"
#include "vcl/Form.h"
#include "vcl/Grids.h"
#include "vcl/GroupBox.h"
#include "vcl/ListView.h"
#include "vcl/Menus.h"
#include "vcl/Panel.h"
#include "vcl/Splitter.h"
#include "vcl/TextMetrics.h"
#include "vcl/VclTestKit.h"

namespace qvn::qt {
namespace {

// Each test builds controls on a form from OpenForm, runs backend.AfterInput to bring the Qt
// widgets in line with the model, and then reads the widget that backend.WidgetOf returns for a
// control.
class QtPeerTest : public test::VclTest {
protected:
    // The shown form is attached before any control is added, so that each control later parented
    // to it gets a widget on the next AfterInput.
    TForm* OpenForm()
    {
        TForm* form = NewShownForm("frmParts");
        backend.Attach(*form);
        return form;
    }
    TQtBackend backend;
};

TEST_F(QtPeerTest, AGlyphShowsWithoutItsTransparentColour)
{
    TForm* form = OpenForm();
    auto* button = new TBitBtn(form);
    button->SetParent(form);
    button->SetBounds(8, 8, 90, 30);
    TBitmap strip(4, 2);  // two 2x2 images: up and disabled
    // The left half of the strip (x 0 and 1) is red and the right half (x 2 and 3) is blue, so the
    // up image is red and the disabled image is blue. The two lime pixels then mark the
    // bottom-left corner of each image.
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 2; ++y) strip.SetPixel(x, y, x < 2 ? clRed : clBlue);
    strip.SetPixel(0, 1, clLime);  // the bottom-left pixel: the transparent colour
    strip.SetPixel(2, 1, clLime);
    button->SetGlyph(strip);
    backend.AfterInput();

    auto* widget = static_cast<QPushButton*>(backend.WidgetOf(button));
    // At 2x2, the up pixmap's bottom-left pixel must be fully transparent (alpha 0) while the
    // pixel beside it keeps its red. The disabled pixmap must show blue, which shows that the
    // strip's second half serves the Disabled mode.
    const QImage up = widget->icon().pixmap(QSize(2, 2)).toImage();
    ASSERT_EQ(up.size(), QSize(2, 2));
    EXPECT_EQ(qAlpha(up.pixel(0, 1)), 0);
    EXPECT_EQ(up.pixelColor(1, 1), QColor(Qt::red));
    const QImage disabled = widget->icon().pixmap(QSize(2, 2), QIcon::Disabled).toImage();
    EXPECT_EQ(disabled.pixelColor(1, 1), QColor(Qt::blue));
}

// The frame runs where the model lays the box out, from the middle of the
// caption's line: the controls the model places right under the caption
// have no line through them.
TEST_F(QtPeerTest, AGroupBoxFrameStartsAtItsCaptionsMiddle)
{
    TForm* form = OpenForm();
    auto* box = new TGroupBox(form);
    box->SetParent(form);
    box->SetBounds(8, 8, 200, 100);
    box->SetCaption("&Range");
    backend.AfterInput();
    QApplication::processEvents();

    // grab renders the box widget alone at its own 200x100 size, so every pixel coordinate below
    // is relative to the box.
    const QImage image = backend.WidgetOf(box)->grab().toImage();
    ASSERT_EQ(image.size(), QSize(200, 100));
    const int line = CurrentTextMetrics().TextHeight(*box->Font(), "0") / 2;
    // The background is sampled at (100, 60), a point inside the frame away from the caption and
    // the edges.
    const QColor background = image.pixelColor(100, 60);
    const int x = 150;  // right of the caption
    EXPECT_NE(image.pixelColor(x, line), background) << "the frame's top at the caption's middle, y " << line;
    for (int y = 0; y < line; ++y) EXPECT_EQ(image.pixelColor(x, y), background) << "above the frame, y " << y;
    // Rows line+1 and line+2 are not checked, so a frame line up to three pixels thick still
    // passes.
    for (int y = line + 3; y < 60; ++y) EXPECT_EQ(image.pixelColor(x, y), background) << "inside the frame, y " << y;
    EXPECT_NE(image.pixelColor(0, line + 20), background) << "the frame's left side";
    // Counts the non-background pixels in columns 8 to 39 over about the caption's height. More
    // than 10 means that caption text was drawn there.
    int captionInk = 0;
    for (int y = 0; y < 2 * line + 2; ++y)
        for (int cx = 8; cx < 40; ++cx) captionInk += image.pixelColor(cx, y) != background ? 1 : 0;
    EXPECT_GT(captionInk, 10) << "the caption is drawn at the top left";
}

TEST_F(QtPeerTest, ListRowsAndGridCellsFollowTheModel)
{
    TForm* form = OpenForm();
    auto* list = new TListView(form);
    list->SetParent(form);
    list->SetViewStyle(vsReport);
    list->Columns()->Add()->SetCaption("\xB4\xFA\xC2\xEB");  // GB: 代码
    list->Columns()->Add()->SetCaption("Name");
    for (const char* code : {"S001", "S002", "S003"}) {
        TListItem* item = list->Items()->Add();
        item->SetCaption(code);
        item->SubItems()->Add(std::string("n-") + code);
    }
    // Item 1 (S002) is selected in the model before AfterInput, so the tree widget must carry the
    // selection over.
    list->Items()->Item(1)->SetSelected(true);
    auto* grid = new TStringGrid(form);
    grid->SetParent(form);
    grid->SetColCount(3);
    grid->SetRowCount(2);
    grid->SetCells(2, 1, "\xBD\xF0\xB6\xEE");  // GB: 金额
    backend.AfterInput();

    // A report list view is shown as a QTreeWidget: one top-level item per list item, with column
    // 0 holding the caption and column 1 the first sub-item. The GB bytes of the column caption
    // must arrive as Unicode text.
    auto* rows = static_cast<QTreeWidget*>(backend.WidgetOf(list));
    ASSERT_EQ(rows->topLevelItemCount(), 3);
    EXPECT_EQ(rows->headerItem()->text(0), QString::fromUtf8("代码"));
    EXPECT_EQ(rows->topLevelItem(2)->text(1), "n-S003");
    EXPECT_TRUE(rows->topLevelItem(1)->isSelected());
    // Grid cells become QTableWidget items at (row, column), so SetCells(2, 1) is read back as
    // item(1, 2).
    auto* cells = static_cast<QTableWidget*>(backend.WidgetOf(grid));
    EXPECT_EQ(cells->item(1, 2)->text(), QString::fromUtf8("金额"));

    // Rows that go in the model go in the widget.
    list->Items()->Delete(0);
    // Deleting item 0 leaves S002 and S003, so S002 must become row 0 of the tree. The grid
    // shrinks from 2 rows to 1, so the table must drop its second row.
    grid->SetRowCount(1);
    backend.AfterInput();
    EXPECT_EQ(rows->topLevelItemCount(), 2);
    EXPECT_EQ(rows->topLevelItem(0)->text(0), "S002");
    EXPECT_EQ(cells->rowCount(), 1);
}

// A backend in a nested scope attaches the form and is then destroyed. Afterwards neither the form
// nor the edit may keep a peer, and model calls on the edit must still work with no widget behind
// them.
TEST_F(QtPeerTest, TheModelOutlivesTheBackend)
{
    TForm* form = NewShownForm("frmOutliving");
    auto* edit = new TEdit(form);
    edit->SetParent(form);
    {
        TQtBackend shortLived;
        shortLived.Attach(*form);
        ASSERT_NE(shortLived.WidgetOf(edit), nullptr);
        edit->SetParent(nullptr);  // off the form, its peer still there
    }
    EXPECT_EQ(form->Peer(), nullptr);
    EXPECT_EQ(edit->Peer(), nullptr);
    edit->SetParent(form);
    edit->SetText("after");
    EXPECT_EQ(edit->Text(), "after");
}

TEST_F(QtPeerTest, ARightClickOpensTheControlsMenuAsAQtMenu)
{
    TForm* form = OpenForm();
    auto* panel = new TPanel(form);
    panel->SetParent(form);
    panel->SetBounds(10, 10, 200, 100);
    auto* menu = new TPopupMenu(form);
    std::vector<std::string> chosen;
    // The "-" caption must become a separator action. The accelerator marker stays in the Qt
    // action text, as the expected list shows.
    for (const char* caption : {"\xBF\xAA\xC6\xF4(&O)", "-", "Delete"}) {  // GB: 开启(&O)
        auto* item = new TMenuItem(form);
        item->SetCaption(caption);
        // item is captured by value, so each handler records its own caption; chosen is captured
        // by reference.
        item->OnClick = TNotifyEvent::From([&chosen, item](TObject*) { chosen.push_back(item->Caption()); });
        menu->Items()->Add(item);
    }
    panel->SetPopupMenu(menu);
    backend.AfterInput();

    QStringList shown;
    // The checks after the right click rely on the menu running its own event loop while it is
    // open. The zero-delay timer fires inside that loop: it reads the open popup's actions and
    // then clicks the last one, Delete, which closes the menu.
    QTimer::singleShot(0, [&shown] {
        auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (open == nullptr) return ADD_FAILURE() << "no menu open";
        for (QAction* a : open->actions()) shown << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QTest::mouseClick(open, Qt::LeftButton, {}, open->actionGeometry(open->actions().last()).center());
    });
    QTest::mouseClick(backend.WidgetOf(panel), Qt::RightButton);

    EXPECT_EQ(shown, (QStringList{QString::fromUtf8("开启(&O)"), "-", "Delete"}));
    EXPECT_EQ(chosen, (std::vector<std::string>{"Delete"}));
    // Once the choice is made, the model must no longer report the menu as open.
    EXPECT_FALSE(menu->IsOpen());
}

TEST_F(QtPeerTest, DraggingASplitterResizesItsNeighbour)
{
    TForm* form = OpenForm();
    auto* left = new TPanel(form);
    left->SetParent(form);
    left->SetWidth(100);
    left->SetAlign(alLeft);
    auto* splitter = new TSplitter(form);
    splitter->SetParent(form);
    splitter->SetLeft(100);
    splitter->SetAlign(alLeft);
    backend.AfterInput();
    ASSERT_EQ(left->Width(), 100);

    QWidget* bar = backend.WidgetOf(splitter);
    // The mouse is pressed at x 1 on the bar, moved to x 41 with the left button held, and
    // released there. This 40-pixel drag to the right must grow the left panel from 100 to 140
    // pixels, in both the model and its widget.
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(1, 50));
    QMouseEvent move(QEvent::MouseMove, QPointF(41, 50), bar->mapToGlobal(QPointF(41, 50)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(41, 50));

    EXPECT_EQ(left->Width(), 140);
    EXPECT_EQ(backend.WidgetOf(left)->width(), 140);
}

// What a window looked like each time it was shown.
class ShowRecorder : public QObject {
public:
    explicit ShowRecorder(QWidget* window) { window->installEventFilter(this); }
    QStringList shown;

protected:
    // Each Show event appends the title and the position the window has at that moment. Returning
    // false lets the event go on to the window.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* w = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show) shown << QString("%1 at %2,%3").arg(w->windowTitle()).arg(w->x()).arg(w->y());
        return false;
    }
};

TEST_F(QtPeerTest, AWindowShowsOnceItsFormIsPlacedAndHasRunItsOnShow)
{
    // A screen-centred form whose OnShow changes its caption. The single recorded show must
    // already carry the caption "shown" and the centred position, so the widget became visible
    // only after the form was placed and OnShow had run.
    TForm* form = NewForm<TForm>(Application);
    form->SetBounds(0, 0, 300, 200);
    form->SetPosition(poScreenCenter);
    form->OnShow = TNotifyEvent::From([form](TObject*) { form->SetCaption("shown"); });
    backend.Attach(*form);
    ShowRecorder record(backend.WidgetOf(form));

    form->Show();
    backend.AfterInput();
    ASSERT_NE(form->Left(), 0);
    // If the form lands at Left 500 and Top 300, the only record must be exactly "shown at
    // 500,300".
    EXPECT_EQ(record.shown, QStringList{QString("shown at %1,%2").arg(form->Left()).arg(form->Top())});

    // Shown by code outside any input: Qt's next round of events shows it.
    form->Hide();
    form->Show();
    // No AfterInput runs here, so the second show has to come from Qt's own round of events alone.
    QApplication::processEvents();
    EXPECT_EQ(record.shown.size(), 2);
    EXPECT_TRUE(backend.WidgetOf(form)->isVisible());

    // Hidden again before that: never shown.
    form->Hide();
    form->Show();
    form->Hide();
    // AfterInput and processEvents both run after the final Hide, yet the count stays at 2. A Show
    // that is undone before any round of events therefore leaves no Show event behind.
    backend.AfterInput();
    QApplication::processEvents();
    EXPECT_EQ(record.shown.size(), 2);
    EXPECT_FALSE(backend.WidgetOf(form)->isVisible());
}

}  // namespace
}  // namespace qvn::qt
