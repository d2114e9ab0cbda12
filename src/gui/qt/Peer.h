#pragma once
// A control's window: one Qt widget per control, owned by the peer the
// control holds. The peer re-reads the control on every change notice and
// writes nothing back; the person's input reaches the model through the
// input router, never through the widget's own signals (a combo box's list
// is the one exception: Qt draws it, and the pick is handed to the model).

#include <QPalette>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <typeindex>

#include "vcl/ControlPeer.h"
#include "vcl/Geometry.h"

namespace qvn {
class TControl;
}

namespace qvn::qt {

class TQtBackend;

class TQtPeer : public TControlPeer {
public:
    TQtPeer(TQtBackend& backend, TControl& control, QWidget* widget);
    ~TQtPeer() override;
    TQtPeer(const TQtPeer&) = delete;
    TQtPeer& operator=(const TQtPeer&) = delete;

    void Changed(TControl& control, TPeerChange what) override;
    // Mirrors everything the control shows.
    void SyncAll();

    QWidget* Widget() const { return widget_; }
    // The widget is no longer this peer's: its form's window is kept with it.
    void LetGo() { widget_ = nullptr; }
    TControl& Control() const { return control_; }
    // A point of the widget (or of one of its inner widgets) in the control's
    // client coordinates.
    virtual TPoint ModelPoint(QWidget* receiver, QPoint at) const;
    // Mouse buttons Qt should handle as well, once the model has had them
    // (a combo box opens its list).
    virtual bool SharesMouseWithQt() const { return false; }
    // Typing goes into the control's text (edits, combo boxes with an edit).
    virtual bool TakesText() const { return false; }

protected:
    // What the control shows beyond the common properties: text, state, items.
    virtual void SyncContent() {}
    // The palette role the control's Color paints.
    virtual QPalette::ColorRole BackgroundRole() const { return QPalette::Window; }
    virtual QPalette::ColorRole ForegroundRole() const { return QPalette::WindowText; }
    virtual void SyncBounds();
    virtual void SyncVisible();
    virtual bool ShownByModel() const;
    TQtBackend& Backend() const { return backend_; }
    // For a form's peer going: its window is kept for the next form of the class.
    void ReleaseWindow(std::type_index formKind);

private:
    void SyncParent();
    void SyncFont();
    void SyncColor();

    TQtBackend& backend_;
    TControl& control_;
    QPointer<QWidget> widget_;
};

}  // namespace qvn::qt
