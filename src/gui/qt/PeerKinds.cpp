#include "gui/qt/PeerKinds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <string_view>
#include <vector>

#include "gui/qt/Backend.h"
#include "gui/qt/Glyphs.h"
#include "gui/qt/QtText.h"
#include "vcl/AccelText.h"
#include "vcl/Application.h"
#include "vcl/Bevel.h"
#include "vcl/BitBtn.h"
#include "vcl/Button.h"
#include "vcl/ClassInfo.h"
#include "vcl/CheckBox.h"
#include "vcl/ComboBox.h"
#include "vcl/Edit.h"
#include "vcl/Form.h"
#include "vcl/Grids.h"
#include "vcl/GroupBox.h"
#include "vcl/Label.h"
#include "vcl/ImageList.h"
#include "vcl/ListView.h"
#include "vcl/Memo.h"
#include "vcl/PageControl.h"
#include "vcl/Panel.h"
#include "vcl/PropAccess.h"
#include "vcl/RadioButton.h"
#include "vcl/SpeedButton.h"
#include "vcl/TextMetrics.h"
#include "vcl/Splitter.h"
#include "vcl/ToolBar.h"

namespace qvn::qt {
namespace {

// Qt would turn a caption's accelerator into a short-cut of its own; the
// model answers accelerators, so buttons keep the underline only.
void SetButtonCaption(QAbstractButton& button, const AnsiString& caption)
{
    const QString text = ToQString(caption);
    if (button.text() == text) return;
    button.setText(text);
    button.setShortcut(QKeySequence());
}


// The widget of a peer of the kind: one a freed form left at the control's
// place, or a new one, set up once by setUp.
template <typename Peer, typename W, typename SetUp>
QWidget* WidgetFor(TQtBackend& backend, TControl& control, const SetUp& setUp)
{
    QWidget* parent = backend.WidgetOf(control.Parent());
    if (QWidget* kept = backend.KeptWidget(parent, typeid(Peer))) return kept;
    auto* widget = new W(parent);
    widget->setFocusPolicy(Qt::ClickFocus);
    setUp(*widget);
    return widget;
}

template <typename Peer, typename W>
QWidget* WidgetFor(TQtBackend& backend, TControl& control)
{
    return WidgetFor<Peer, W>(backend, control, [](W&) {});
}

// The form: a top-level window at the form's place, of its client size.
class TFormPeer : public TQtPeer {
public:
    TFormPeer(TQtBackend& b, TControl& c) : TQtPeer(b, c, b.NewWindow(typeid(c))), kind_(typeid(c)) {}
    ~TFormPeer() override { ReleaseWindow(kind_); }
    TFormPeer(const TFormPeer&) = delete;
    TFormPeer& operator=(const TFormPeer&) = delete;

protected:
    void SyncBounds() override
    {
        const TControl& c = Control();
        Widget()->move(c.Left(), c.Top());
        Widget()->resize(c.ClientWidth(), c.ClientHeight());
    }
    // The model tells a form shows before it places it and runs its OnShow
    // (captions, columns): the window maps once that is done (see
    // TQtBackend::ShowSoon), at its place and with its title.
    void SyncVisible() override
    {
        if (ShownByModel()) return Backend().ShowSoon(Widget());
        Backend().ShowSoon(nullptr, Widget());
        if (!Widget()->isHidden()) Widget()->hide();
    }
    void SyncContent() override
    {
        // Setting a title, even the same, goes to the window system.
        const QString title = ToQString(Control().Caption());
        if (Widget()->windowTitle() != title) Widget()->setWindowTitle(title);
    }

private:
    // Known while the form is whole: its window is kept for the next form of its class.
    std::type_index kind_;
};

class TContainerPeer : public TQtPeer {
public:
    TContainerPeer(TQtBackend& b, TControl& c) : TQtPeer(b, c, WidgetFor<TContainerPeer, QFrame>(b, c)) {}

protected:
    void SyncContent() override
    {
        auto* frame = static_cast<QFrame*>(Widget());
        const auto* panel = dynamic_cast<TCustomPanel*>(&Control());
        const int style = panel == nullptr || panel->BevelOuter() == bvNone ? QFrame::NoFrame
                          : panel->BevelOuter() == bvLowered                ? (QFrame::Panel | QFrame::Sunken)
                                                                            : (QFrame::Panel | QFrame::Raised);
        if (frame->frameStyle() != style) frame->setFrameStyle(style);
    }
};

// A group box drawn where the model lays it out: the frame from the middle
// of the caption's line, the caption over the frame's top edge from x 8.
// Qt's styles put the frame below the title instead, through the controls
// the model placed just under the caption.
class TModelGroupBox : public QGroupBox {
public:
    using QGroupBox::QGroupBox;
    // The model's height of the caption's line.
    void SetCaptionHeight(int height)
    {
        if (height == captionHeight_) return;
        captionHeight_ = height;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const int line = captionHeight_ / 2;
        const QRect frame(0, line, width() - 1, height() - line - 1);
        // Etched: a shadow line with a light one inside it.
        painter.setPen(palette().color(QPalette::Light));
        painter.drawRect(frame.adjusted(1, 1, 0, 0));
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(frame.adjusted(0, 0, -1, -1));
        if (title().isEmpty()) return;
        // The caption's ink centred on the line: Qt's line height is more
        // than the model's, and the controls start right below the model's.
        const QFontMetrics metrics(font());
        const QRect ink = metrics.tightBoundingRect(title());
        const int baseline = line - (ink.top() + ink.bottom()) / 2;
        const QRect behind(kCaptionLeft - kCaptionPadding, baseline + ink.top(), ink.right() + 1 + 2 * kCaptionPadding,
                           ink.height());
        painter.fillRect(behind.intersected(rect()), palette().color(backgroundRole()));
        painter.setPen(palette().color(isEnabled() ? QPalette::Normal : QPalette::Disabled, QPalette::WindowText));
        painter.drawText(QPoint(kCaptionLeft, baseline), title());
    }

private:
    static constexpr int kCaptionLeft = 8;
    static constexpr int kCaptionPadding = 2;
    int captionHeight_ = 0;
};

class TGroupBoxPeer : public TQtPeer {
public:
    TGroupBoxPeer(TQtBackend& b, TControl& c) : TQtPeer(b, c, WidgetFor<TGroupBoxPeer, TModelGroupBox>(b, c)) {}

protected:
    void SyncContent() override
    {
        auto* box = static_cast<TModelGroupBox*>(Widget());
        const QString title = WithoutAccelerator(ToQString(Control().Caption()));
        if (box->title() != title) box->setTitle(title);
        box->SetCaptionHeight(CurrentTextMetrics().TextHeight(*Control().Font(), "0"));
    }
};

class TLabelPeer : public TQtPeer {
public:
    // A caption is plain text, whatever it looks like. A label never takes
    // the focus (the model's labels are graphic controls); one that could
    // would carry a whole text document, for screen readers.
    TLabelPeer(TQtBackend& b, TControl& c)
        : TQtPeer(b, c, WidgetFor<TLabelPeer, QLabel>(b, c, [](QLabel& label) {
                      label.setTextFormat(Qt::PlainText);
                      label.setFocusPolicy(Qt::NoFocus);
                  }))
    {
    }

protected:
    void SyncContent() override
    {
        auto& label = static_cast<TCustomLabel&>(Control());
        auto* w = static_cast<QLabel*>(Widget());
        // Qt wraps a word-wrapping label itself.
        const QString text = ToQString(label.ShowAccelChar() ? StripAccelChars(label.Caption()) : label.Caption());
        if (w->text() != text) w->setText(text);
        // Either would lay the text out again, even when unchanged.
        if (w->wordWrap() != label.WordWrap()) w->setWordWrap(label.WordWrap());
        const Qt::Alignment h = label.Alignment() == taRightJustify ? Qt::AlignRight
                                : label.Alignment() == taCenter     ? Qt::AlignHCenter
                                                                    : Qt::AlignLeft;
        if (w->alignment() != (h | Qt::AlignTop)) w->setAlignment(h | Qt::AlignTop);
        SyncBounds();
    }
    // A label that sizes itself to its text grows to what Qt needs for it
    // (the model measures with its own metrics), away from its alignment side.
    // Set once, at its final place: a label moved to the model's place and
    // then widened would be moved and repainted on every sync.
    void SyncBounds() override
    {
        auto& label = static_cast<TCustomLabel&>(Control());
        auto* w = static_cast<QLabel*>(Widget());
        QRect bounds(label.Left(), label.Top(), label.Width(), label.Height());
        const int need = w->sizeHint().width();
        if (label.AutoSize() && !label.WordWrap() && need > label.Width()) {
            const int left = label.Alignment() == taRightJustify ? label.Left() - (need - label.Width())
                             : label.Alignment() == taCenter     ? label.Left() - (need - label.Width()) / 2
                                                                 : label.Left();
            bounds = QRect(left, label.Top(), need, std::max(label.Height(), w->sizeHint().height()));
        }
        if (w->geometry() != bounds) w->setGeometry(bounds);
    }
};

class TEditPeer : public TQtPeer {
public:
    TEditPeer(TQtBackend& b, TControl& c) : TQtPeer(b, c, WidgetFor<TEditPeer, QLineEdit>(b, c)) {}
    bool TakesText() const override { return true; }

protected:
    QPalette::ColorRole BackgroundRole() const override { return QPalette::Base; }
    QPalette::ColorRole ForegroundRole() const override { return QPalette::Text; }
    void SyncContent() override
    {
        auto& edit = static_cast<TCustomEdit&>(Control());
        auto* w = static_cast<QLineEdit*>(Widget());
        const AnsiString shown = edit.Text();
        const QString text = ToQString(shown);
        if (w->text() != text) w->setText(text);
        w->setReadOnly(edit.ReadOnly());
        w->setEchoMode(edit.PasswordChar() != 0 ? QLineEdit::Password : QLineEdit::Normal);
        SyncSelection(edit, shown, *w);
    }

private:
    // The model's caret and selection (bytes) as Qt's (characters).
    static void SyncSelection(const TCustomEdit& edit, const AnsiString& shown, QLineEdit& w)
    {
        // The selection shows only where the typing goes.
        if (!edit.Focused()) {
            if (w.hasSelectedText()) w.deselect();
            return;
        }
        const auto at = [&](int bytes) {
            return static_cast<int>(ToQString(shown.substr(0, static_cast<size_t>(std::clamp(bytes, 0, static_cast<int>(shown.size()))))).size());
        };
        const int start = at(edit.SelStart());
        const int end = at(edit.SelStart() + edit.SelLength());
        if (start == end) {
            if (w.hasSelectedText()) w.deselect();
            if (w.cursorPosition() != start) w.setCursorPosition(start);
        } else if (w.selectionStart() != start || w.selectionLength() != end - start) {
            w.setSelection(start, end - start);
        }
    }
};

class TMemoPeer : public TQtPeer {
public:
    TMemoPeer(TQtBackend& b, TControl& c) : TQtPeer(b, c, WidgetFor<TMemoPeer, QPlainTextEdit>(b, c)) {}
    bool TakesText() const override { return true; }

protected:
    QPalette::ColorRole BackgroundRole() const override { return QPalette::Base; }
    QPalette::ColorRole ForegroundRole() const override { return QPalette::Text; }
    void SyncContent() override
    {
        auto& memo = static_cast<TCustomMemo&>(Control());
        auto* w = static_cast<QPlainTextEdit*>(Widget());
        const QString text = ToQString(memo.Text());
        if (w->toPlainText() != text) w->setPlainText(text);
        w->setReadOnly(memo.ReadOnly());
        // Without word wrap a line stays whole (Qt would break it between any two Chinese characters).
        const auto wrap = memo.WordWrap() ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap;
        if (w->lineWrapMode() != wrap) w->setLineWrapMode(wrap);
    }
};

class TComboPeer : public TQtPeer {
public:
    // Qt draws the list; the pick is the person's, as the model's SelectItem
    // is, and goes to the control the widget serves now: the widget outlives
    // its peer (kept for the next form, or deleted after an event).
    TComboPeer(TQtBackend& b, TControl& c)
        : TQtPeer(b, c, WidgetFor<TComboPeer, QComboBox>(b, c, [&b](QComboBox& combo) {
                      QObject::connect(&combo, &QComboBox::activated, &combo, [w = &combo, &b](int index) {
                          TQtPeer* peer = b.PeerOf(w);
                          if (peer == nullptr) return;
                          b.BeginInput();
                          try {
                              static_cast<TCustomComboBox&>(peer->Control()).SelectItem(index);
                          } catch (...) {
                              Application->HandleCurrentException(&peer->Control());
                          }
                          b.AfterInput();
                          b.EndInput();
                      });
                  }))
    {
    }
    bool SharesMouseWithQt() const override { return true; }
    bool TakesText() const override { return static_cast<const TCustomComboBox&>(Control()).HasEdit(); }

protected:
    QPalette::ColorRole BackgroundRole() const override { return QPalette::Base; }
    QPalette::ColorRole ForegroundRole() const override { return QPalette::Text; }
    void SyncContent() override
    {
        auto& combo = static_cast<TCustomComboBox&>(Control());
        auto* w = static_cast<QComboBox*>(Widget());
        const QSignalBlocker quiet(w);
        w->setEditable(combo.HasEdit());
        QStringList items;
        for (int i = 0; i < combo.Items()->Count(); ++i) items << ToQString(combo.Items()->Get(i));
        bool same = w->count() == items.size();
        for (int i = 0; same && i < items.size(); ++i) same = w->itemText(i) == items[i];
        if (!same) {
            w->clear();
            w->addItems(items);
        }
        if (w->currentIndex() != combo.ItemIndex()) w->setCurrentIndex(combo.ItemIndex());
        if (combo.HasEdit() && w->currentText() != ToQString(combo.Text())) w->setEditText(ToQString(combo.Text()));
    }
};

// A check box or radio button at least as wide as Qt draws it (indicator,
// spacing, caption): the model's widths may fall a pixel or two short of
// Qt's spacing around the indicator, which would cut the caption's end.
void SetToggleBounds(QAbstractButton& w, const TControl& c)
{
    const int need = w.text().isEmpty() ? 0 : w.sizeHint().width();
    const QRect bounds(c.Left(), c.Top(), std::max(c.Width(), need), c.Height());
    if (w.geometry() != bounds) w.setGeometry(bounds);
}

class TCheckPeer : public TQtPeer {
public:
    TCheckPeer(TQtBackend& b, TControl& c) : TQtPeer(b, c, WidgetFor<TCheckPeer, QCheckBox>(b, c)) {}

protected:
    void SyncContent() override
    {
        auto& check = static_cast<TCustomCheckBox&>(Control());
        auto* w = static_cast<QCheckBox*>(Widget());
        SetButtonCaption(*w, check.Caption());
        if (w->isTristate() != check.AllowGrayed()) w->setTristate(check.AllowGrayed());
        const Qt::CheckState state = check.State() == cbChecked  ? Qt::Checked
                                     : check.State() == cbGrayed ? Qt::PartiallyChecked
                                                                 : Qt::Unchecked;
        // Setting the state repaints even when it is the same.
        if (w->checkState() != state) w->setCheckState(state);
        SetToggleBounds(*w, check);
    }
    void SyncBounds() override { SetToggleBounds(*static_cast<QCheckBox*>(Widget()), Control()); }
};

// A button that shows whether it is checked, grouped by the model (never
// by Qt); how its control says it is checked depends on the kind.
template <typename Button, bool (*IsChecked)(const TControl&)>
class TToggleButtonPeer : public TQtPeer {
public:
    TToggleButtonPeer(TQtBackend& b, TControl& c)
        : TQtPeer(b, c, WidgetFor<TToggleButtonPeer, Button>(b, c, [](Button& w) {
                      w.setAutoExclusive(false);  // the model groups them
                  }))
    {
    }

protected:
    void SyncContent() override
    {
        auto* w = static_cast<Button*>(Widget());
        SetButtonCaption(*w, Control().Caption());
        w->setChecked(IsChecked(Control()));
        SetToggleBounds(*w, Control());
    }
    void SyncBounds() override { SetToggleBounds(*static_cast<Button*>(Widget()), Control()); }
};

bool RadioChecked(const TControl& control) { return static_cast<const TRadioButton&>(control).Checked(); }

// The program's own radio button and bitmap check box live in the module,
// which this library does not link: they are known by their class names and
// read through their published Checked.
bool DescendsFrom(const TControl& control, std::string_view className)
{
    for (const TClassInfo* c = &control.ClassInfo(); c != nullptr; c = c->Parent())
        if (c->Name() == className) return true;
    return false;
}

bool PublishedChecked(const TControl& control)
{
    return HasPropByName(&control, "Checked") && GetOrdPropByName(&control, "Checked") != 0;
}

class TButtonPeer : public TQtPeer {
public:
    TButtonPeer(TQtBackend& b, TControl& c) : TQtPeer(b, c, WidgetFor<TButtonPeer, QPushButton>(b, c)) {}

protected:
    void SyncContent() override
    {
        auto& button = static_cast<TButton&>(Control());
        auto* w = static_cast<QPushButton*>(Widget());
        SetButtonCaption(*w, button.Caption());
        w->setDefault(button.Default());
        if (auto* bit = dynamic_cast<TBitBtn*>(&button))
            icon_.ShowGlyph(*w, bit->ButtonGlyph());
        else
            icon_.ShowImage(*w, nullptr);
    }

private:
    TShownIcon icon_;
};

// A tool button shows its image of the tool bar's image list, and its
// caption only when the tool bar shows captions.
void SyncToolButton(QToolButton& w, const TToolButton& tool, TShownIcon& icon)
{
    const auto* bar = dynamic_cast<const TToolBar*>(tool.Parent());
    TBitmap image;
    const bool hasImage = bar != nullptr && bar->Images() != nullptr && bar->Images()->GetBitmap(tool.ImageIndex(), image);
    icon.ShowImage(w, hasImage ? &image : nullptr);
    const bool captions = bar == nullptr || bar->ShowCaptions();
    SetButtonCaption(w, captions ? tool.Caption() : AnsiString());
    w.setToolButtonStyle(!captions ? Qt::ToolButtonIconOnly
                         : hasImage ? Qt::ToolButtonTextUnderIcon
                                    : Qt::ToolButtonTextOnly);
    if (!w.autoRaise()) w.setAutoRaise(true);
    w.setChecked(tool.Down());
}

// Speed buttons and tool buttons: flat buttons that may stay down.
class TToolButtonPeer : public TQtPeer {
public:
    TToolButtonPeer(TQtBackend& b, TControl& c)
        : TQtPeer(b, c, WidgetFor<TToolButtonPeer, QToolButton>(b, c, [](QToolButton& w) { w.setCheckable(true); }))
    {
    }

protected:
    void SyncContent() override
    {
        auto* w = static_cast<QToolButton*>(Widget());
        if (auto* tool = dynamic_cast<TToolButton*>(&Control())) return SyncToolButton(*w, *tool, icon_);
        auto& speed = static_cast<TSpeedButton&>(Control());
        SetButtonCaption(*w, speed.Caption());
        // Unlike most setters this one repaints even when nothing changes.
        if (w->autoRaise() != speed.Flat()) w->setAutoRaise(speed.Flat());
        icon_.ShowGlyph(*w, speed.ButtonGlyph());
        w->setToolButtonStyle(speed.Caption().empty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
        w->setChecked(speed.Down());
    }

private:
    TShownIcon icon_;
};

class TBevelPeer : public TQtPeer {
public:
    TBevelPeer(TQtBackend& b, TControl& c)
        : TQtPeer(b, c, WidgetFor<TBevelPeer, QFrame>(b, c, [](QFrame& w) { w.setAttribute(Qt::WA_TransparentForMouseEvents); }))
    {
    }

protected:
    void SyncContent() override
    {
        auto& bevel = static_cast<TBevel&>(Control());
        auto* w = static_cast<QFrame*>(Widget());
        const QFrame::Shadow shadow = bevel.Style() == bsLowered ? QFrame::Sunken : QFrame::Raised;
        switch (bevel.Shape()) {
        case bsTopLine:
        case bsBottomLine: w->setFrameStyle(QFrame::HLine | shadow); break;
        case bsLeftLine:
        case bsRightLine: w->setFrameStyle(QFrame::VLine | shadow); break;
        case bsSpacer: w->setFrameStyle(QFrame::NoFrame); break;
        default: w->setFrameStyle(QFrame::Box | shadow); break;
        }
    }
};

// The tabs are a tab bar along the top; the sheets are the model's children.
class TPageControlPeer : public TQtPeer {
public:
    TPageControlPeer(TQtBackend& b, TControl& c)
        : TQtPeer(b, c, WidgetFor<TPageControlPeer, QWidget>(b, c, [](QWidget& w) {
                      auto* tabs = new QTabBar(&w);
                      tabs->setFocusPolicy(Qt::NoFocus);
                      tabs->setDrawBase(true);
                  })),
          tabs_(Widget()->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly))
    {
    }

    // A click on a tab lands on the model's tab of the same index.
    TPoint ModelPoint(QWidget* receiver, QPoint at) const override
    {
        if (receiver != tabs_) return TQtPeer::ModelPoint(receiver, at);
        const int tab = tabs_->tabAt(at);
        if (tab < 0) return TQtPeer::ModelPoint(receiver, at);
        const TRect r = static_cast<TPageControl&>(Control()).TabRect(tab);
        return Point(r.Left + r.Width() / 2, r.Top + r.Height() / 2);
    }

protected:
    void SyncContent() override
    {
        auto& pages = static_cast<TPageControl&>(Control());
        QStringList captions;
        for (int i = 0; i < pages.TabCount(); ++i)
            captions << WithoutAccelerator(ToQString(pages.PageForTab(i)->Caption()));
        bool same = tabs_->count() == captions.size();
        for (int i = 0; same && i < captions.size(); ++i) same = tabs_->tabText(i) == captions[i];
        const QSignalBlocker quiet(tabs_);
        if (!same) {
            while (tabs_->count() > 0) tabs_->removeTab(0);
            for (const QString& caption : captions) tabs_->addTab(caption);
        }
        if (tabs_->currentIndex() != pages.TabIndex()) tabs_->setCurrentIndex(pages.TabIndex());
        // As high as Qt draws its tabs, but never over the page below them.
        const TRect first = pages.TabCount() > 0 ? pages.TabRect(0) : Rect(0, 0, 0, 0);
        int height = std::max(first.Bottom, tabs_->sizeHint().height());
        if (const TTabSheet* page = pages.ActivePage(); page != nullptr && page->Visible()) height = std::min(height, page->Top());
        const QRect bar(0, 0, pages.Width(), height);
        if (tabs_->geometry() != bar) tabs_->setGeometry(bar);
        // Raising repaints even when the bar is on top already.
        if (TopChild(*Widget()) != tabs_) tabs_->raise();
    }

private:
    // The child widget drawn over the others (children may hold other objects too).
    static const QObject* TopChild(const QWidget& parent)
    {
        const QObjectList& children = parent.children();
        for (auto it = children.crbegin(); it != children.crend(); ++it)
            if ((*it)->isWidgetType()) return *it;
        return nullptr;
    }

    QTabBar* tabs_;
};

class TListViewPeer : public TQtPeer {
public:
    TListViewPeer(TQtBackend& b, TControl& c)
        : TQtPeer(b, c, WidgetFor<TListViewPeer, QTreeWidget>(b, c, [](QTreeWidget& w) {
                      w.setRootIsDecorated(false);
                      w.setSelectionMode(QAbstractItemView::ExtendedSelection);
                  }))
    {
    }

protected:
    QPalette::ColorRole BackgroundRole() const override { return QPalette::Base; }
    QPalette::ColorRole ForegroundRole() const override { return QPalette::Text; }
    void SyncContent() override
    {
        auto& list = static_cast<TCustomListView&>(Control());
        auto* w = static_cast<QTreeWidget*>(Widget());
        const int columns = std::max(1, list.Columns()->Count());
        QStringList headers;
        for (int i = 0; i < list.Columns()->Count(); ++i) headers << ToQString(list.Columns()->Items(i)->Caption());
        if (w->columnCount() != columns || HeaderTexts(*w) != headers) {
            w->setColumnCount(columns);
            w->setHeaderLabels(headers);
        }
        // Compared with the widths set last: Qt keeps a section no narrower
        // than its minimum, and setting one lays the view out again.
        widths_.resize(static_cast<size_t>(list.Columns()->Count()), -1);
        for (int i = 0; i < list.Columns()->Count(); ++i) {
            const int width = list.Columns()->Items(i)->Width();
            if (widths_[static_cast<size_t>(i)] == width) continue;
            widths_[static_cast<size_t>(i)] = width;
            w->setColumnWidth(i, width);
        }
        const bool header = list.ViewStyle() == vsReport && list.ShowColumnHeaders();
        if (w->header()->isHidden() == header) w->header()->setVisible(header);
        TListItems& items = *list.Items();
        while (w->topLevelItemCount() > items.Count()) delete w->takeTopLevelItem(w->topLevelItemCount() - 1);
        for (int r = 0; r < items.Count(); ++r) {
            QTreeWidgetItem* row = w->topLevelItem(r);
            if (row == nullptr) row = new QTreeWidgetItem(w);
            const TListItem& item = *items[r];
            SetCell(*row, 0, item.Caption());
            // Columns past the item's sub-items are empty, whatever the row showed before.
            for (int s = 0; s + 1 < columns; ++s)
                SetCell(*row, s + 1, s < item.SubItems()->Count() ? item.SubItems()->Get(s) : AnsiString());
            if (row->isSelected() != item.Selected()) row->setSelected(item.Selected());
        }
    }

private:
    std::vector<int> widths_;
    static QStringList HeaderTexts(QTreeWidget& w)
    {
        QStringList texts;
        for (int i = 0; i < w.columnCount(); ++i) texts << w.headerItem()->text(i);
        return texts;
    }
    static void SetCell(QTreeWidgetItem& row, int column, const AnsiString& text)
    {
        const QString shown = ToQString(text);
        if (row.text(column) != shown) row.setText(column, shown);
    }
};

// A string grid's cells; its cell editors are controls of their own.
class TGridPeer : public TQtPeer {
public:
    TGridPeer(TQtBackend& b, TControl& c)
        : TQtPeer(b, c, WidgetFor<TGridPeer, QTableWidget>(b, c, [](QTableWidget& w) {
                      w.horizontalHeader()->hide();
                      w.verticalHeader()->hide();
                      w.setEditTriggers(QAbstractItemView::NoEditTriggers);
                  }))
    {
    }

protected:
    QPalette::ColorRole BackgroundRole() const override { return QPalette::Base; }
    QPalette::ColorRole ForegroundRole() const override { return QPalette::Text; }
    void SyncContent() override
    {
        auto& grid = static_cast<TStringGrid&>(Control());
        auto* w = static_cast<QTableWidget*>(Widget());
        if (w->rowCount() != grid.RowCount()) w->setRowCount(grid.RowCount());
        if (w->columnCount() != grid.ColCount()) w->setColumnCount(grid.ColCount());
        for (int c = 0; c < grid.ColCount(); ++c) {
            if (w->columnWidth(c) != grid.ColWidths(c)) w->setColumnWidth(c, grid.ColWidths(c));
            for (int r = 0; r < grid.RowCount(); ++r) {
                const QString text = ToQString(grid.Cells(c, r));
                QTableWidgetItem* cell = w->item(r, c);
                if (cell == nullptr) w->setItem(r, c, new QTableWidgetItem(text));
                else if (cell->text() != text) cell->setText(text);
            }
        }
        for (int r = 0; r < grid.RowCount(); ++r)
            if (w->rowHeight(r) != grid.RowHeights(r)) w->setRowHeight(r, grid.RowHeights(r));
        if (grid.Row() >= 0 && grid.Col() >= 0 && (w->currentRow() != grid.Row() || w->currentColumn() != grid.Col()))
            w->setCurrentCell(grid.Row(), grid.Col());
    }
};

// A graphic control of no kind above (a splitter, a program's own drawing).
class TGraphicPeer : public TQtPeer {
public:
    TGraphicPeer(TQtBackend& b, TControl& c) : TQtPeer(b, c, WidgetFor<TGraphicPeer, QFrame>(b, c)) {}
};

template <typename T>
bool Is(const TControl& control)
{
    return dynamic_cast<const T*>(&control) != nullptr;
}

}  // namespace

std::unique_ptr<TQtPeer> MakePeer(TQtBackend& backend, TControl& control)
{
    if (Is<TCustomForm>(control)) return std::make_unique<TFormPeer>(backend, control);
    if (Is<TCustomMemo>(control)) return std::make_unique<TMemoPeer>(backend, control);
    if (Is<TCustomEdit>(control)) return std::make_unique<TEditPeer>(backend, control);
    if (Is<TCustomComboBox>(control)) return std::make_unique<TComboPeer>(backend, control);
    if (Is<TCustomCheckBox>(control)) return std::make_unique<TCheckPeer>(backend, control);
    if (Is<TRadioButton>(control))
        return std::make_unique<TToggleButtonPeer<QRadioButton, RadioChecked>>(backend, control);
    if (DescendsFrom(control, "TQvRadioButton"))
        return std::make_unique<TToggleButtonPeer<QRadioButton, PublishedChecked>>(backend, control);
    if (DescendsFrom(control, "TBitCheckBox"))
        return std::make_unique<TToggleButtonPeer<QCheckBox, PublishedChecked>>(backend, control);
    if (Is<TButton>(control)) return std::make_unique<TButtonPeer>(backend, control);
    if (Is<TSpeedButton>(control) || Is<TToolButton>(control)) return std::make_unique<TToolButtonPeer>(backend, control);
    if (Is<TCustomLabel>(control)) return std::make_unique<TLabelPeer>(backend, control);
    if (Is<TBevel>(control)) return std::make_unique<TBevelPeer>(backend, control);
    if (Is<TPageControl>(control)) return std::make_unique<TPageControlPeer>(backend, control);
    if (Is<TCustomListView>(control)) return std::make_unique<TListViewPeer>(backend, control);
    if (Is<TStringGrid>(control)) return std::make_unique<TGridPeer>(backend, control);
    if (Is<TCustomGroupBox>(control)) return std::make_unique<TGroupBoxPeer>(backend, control);
    if (Is<TWinControl>(control)) return std::make_unique<TContainerPeer>(backend, control);
    return std::make_unique<TGraphicPeer>(backend, control);
}

}  // namespace qvn::qt
