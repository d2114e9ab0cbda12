/*
 * Mirrors one model control onto its Qt widget, one way only. The constructor registers the widget
 * with the backend. Change notices are dispatched to per-property Sync methods, and SyncAll runs
 * them all. Each sync compares against the widget before setting it, which avoids needless
 * repaints. Because widget_ is a QPointer, it becomes null if Qt deletes the widget.
 */
#include "gui/qt/Peer.h"

#include "gui/qt/Backend.h"
#include "vcl/Colors.h"
#include "vcl/Control.h"
#include "vcl/Form.h"
#include "vcl/PageControl.h"

namespace qvn::qt {
namespace {

QColor ToQColor(TColor color)
{
    const int32_t rgb = ColorToRGB(color);
    // Red is read from the low byte, green from the next and blue from the third, so 0x0000FF
    // gives pure red.
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

}  // namespace

TQtPeer::TQtPeer(TQtBackend& backend, TControl& control, QWidget* widget)
    : backend_(backend), control_(control), widget_(widget)
{
    backend_.Register(widget, this);
}

TQtPeer::~TQtPeer() { backend_.Release(this, widget_); }

void TQtPeer::ReleaseWindow(std::type_index formKind)
{
    backend_.ReleaseWindow(this, widget_, formKind);
    // After a form's window is handed back, later Changed and SyncAll calls return early.
    widget_ = nullptr;
}

void TQtPeer::Changed(TControl&, TPeerChange what)
{
    if (!widget_) return;
    switch (what) {
    case TPeerChange::Bounds: SyncBounds(); break;
    case TPeerChange::Visible: SyncVisible(); break;
    case TPeerChange::Enabled: widget_->setEnabled(control_.Enabled()); break;
    case TPeerChange::Font: SyncFont(); break;
    case TPeerChange::Color: SyncColor(); break;
    case TPeerChange::Parent: SyncParent(); break;
    // These notices only re-read the kind-specific content that subclasses provide in SyncContent.
    case TPeerChange::Text:
    case TPeerChange::Paint:
    case TPeerChange::Cursor:
    case TPeerChange::Focus: SyncContent(); break;
    }
}

void TQtPeer::SyncAll()
{
    if (!widget_) return;
    // Parent goes first because geometry is relative to the parent. Visibility goes last so the
    // widget appears already placed, styled and filled.
    SyncParent();
    SyncBounds();
    widget_->setEnabled(control_.Enabled());
    SyncFont();
    SyncColor();
    SyncContent();
    SyncVisible();
}

TPoint TQtPeer::ModelPoint(QWidget* receiver, QPoint at) const
{
    // A point from an inner widget is mapped into the peer widget's coordinates; with no widget,
    // the point is used unchanged.
    const QPoint p = receiver == widget_ || !widget_ ? at : receiver->mapTo(widget_, at);
    return Point(p.x(), p.y());
}

void TQtPeer::SyncBounds() { widget_->setGeometry(control_.Left(), control_.Top(), control_.Width(), control_.Height()); }

bool TQtPeer::ShownByModel() const
{
    if (!control_.Visible()) return false;
    // Only the active sheet of a page control shows.
    if (const auto* sheet = dynamic_cast<const TTabSheet*>(&control_); sheet != nullptr && sheet->PageControl() != nullptr)
        return sheet->PageControl()->ActivePage() == sheet;
    return true;
}

void TQtPeer::SyncParent()
{
    // Forms stay top-level windows and are never reparented.
    if (dynamic_cast<TCustomForm*>(&control_) != nullptr) return;
    QWidget* parent = backend_.WidgetOf(control_.Parent());
    if (widget_->parentWidget() != parent) {
        // Qt hides a widget whose parent changes, so bounds and visibility are reapplied
        // afterwards.
        widget_->setParent(parent);
        SyncBounds();
        SyncVisible();
    }
}

void TQtPeer::SyncVisible()
{
    // A control without a parent window has nowhere to show.
    const bool show = ShownByModel() && (widget_->parentWidget() != nullptr || widget_->isWindow());
    // The call is made only when the shown state actually differs.
    if (widget_->isHidden() == show) widget_->setVisible(show);
}

void TQtPeer::SyncFont()
{
    const QFont font = backend_.Fonts().Map(*control_.Font());
    if (widget_->font() != font) widget_->setFont(font);
    QPalette palette = widget_->palette();
    const QColor color = ToQColor(control_.Font()->Color());
    // Text and ButtonText are set as well, so widgets that draw with those roles take the font
    // colour.
    if (palette.color(QPalette::Active, ForegroundRole()) != color) {
        // The style's disabled colours stay: a disabled control looks disabled.
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            palette.setColor(group, ForegroundRole(), color);
            palette.setColor(group, QPalette::Text, color);
            palette.setColor(group, QPalette::ButtonText, color);
        }
        widget_->setPalette(palette);
    }
}

void TQtPeer::SyncColor()
{
    QPalette palette = widget_->palette();
    const QColor color = ToQColor(control_.Color());
    if (palette.color(QPalette::Active, BackgroundRole()) == color) return;
    // A field's own colour is its enabled look; disabled it takes the style's.
    if (BackgroundRole() == QPalette::Window) {
        palette.setColor(BackgroundRole(), color);
    } else {
        palette.setColor(QPalette::Active, BackgroundRole(), color);
        palette.setColor(QPalette::Inactive, BackgroundRole(), color);
    }
    widget_->setPalette(palette);
    // Without auto-fill, a plain widget would not paint its Window colour.
    if (BackgroundRole() == QPalette::Window) widget_->setAutoFillBackground(true);
}

}  // namespace qvn::qt
