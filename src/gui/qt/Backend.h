#pragma once
// The Qt backend of the component model: gives the controls of the forms it
// serves their peers (widgets), routes the person's input into the model
// (see InputRouter.h) and, after each input, brings the windows up to date:
// the model's queue is drained, controls made meanwhile get peers, every
// peer re-reads its control, the keyboard focus follows the model's, and an
// open popup menu is shown as a real menu.
//
// Needs a QApplication. Destroying the backend takes the peers off the
// controls it served, so the model outlives it unharmed.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <memory>
#include <typeindex>
#include <vector>

#include "gui/qt/FontMap.h"
#include "gui/qt/KeptWindows.h"
#include "gui/qt/QtTextMetrics.h"
#include "vcl/Control.h"

namespace qvn {
class TCustomForm;
class TPopupMenu;
}  // namespace qvn

namespace qvn::qt {

class TQtPeer;
class TQtInputRouter;

class TQtBackend : public QObject {
public:
    TQtBackend();
    ~TQtBackend() override;

    // Gives the form and every control on it without a peer one, and mirrors them.
    void Attach(TCustomForm& form);
    // The widget of a control, nullptr when it has no peer of this backend.
    QWidget* WidgetOf(const TControl* control) const;
    // The peer a widget belongs to: its own or that of the nearest parent
    // inside the same window; nullptr for widgets no control owns (dialogs,
    // Qt's own popups).
    TQtPeer* PeerOf(const QWidget* widget) const;
    // See the file comment.
    void AfterInput();
    // Deletes the widgets of peers that went while input was being handled.
    void FlushDeletes();

    TQtFontMap& Fonts() { return fonts_; }
    // The control typing goes to replaces its text with the first character
    // typed after it got the focus (the text is selected on entry).
    bool TypingReplaces(const TControl* control) const { return freshFocus_ && freshFocus_.Alive() && freshControl_ == control; }
    void TypingStarted() { freshFocus_ = TControlLink(); }

    // For form peers: the window shows after the model's call that showed
    // the form is over (at the end of Attach, in AfterInput, at the latest
    // when Qt next handles its events); a window hidden meanwhile does not.
    void ShowSoon(QWidget* window, QWidget* notAnyMore = nullptr);
    // For peers: a peer registers its widget when it is made, and leaves
    // with it (Release deletes the widget, see FlushDeletes; a form's window
    // is kept for the next form with the widgets in it, see KeptWindows.h).
    void Register(QWidget* widget, TQtPeer* peer);
    // A top-level window for a form of the class: one a freed form left, or
    // a new one. Keeping it spares the next open the native window, its
    // backing store (fresh pages the kernel must fill) and their freeing.
    QWidget* NewWindow(std::type_index formKind);
    // A widget of the peer kind a freed form left under the parent; nullptr when there is none.
    QWidget* KeptWidget(const QWidget* parent, std::type_index peerKind) { return kept_.TakeWidget(parent, peerKind); }
    void Release(TQtPeer* peer, QWidget* widget);
    void ReleaseWindow(TQtPeer* peer, QWidget* window, std::type_index formKind);
    // For the input router: nesting of input being handled.
    void BeginInput() { ++inputDepth_; }
    void EndInput() { --inputDepth_; }
    bool HandlingInput() const { return inputDepth_ > 0; }

private:
    struct AttachedForm {
        TCustomForm* Form;
        TControlLink Alive;
    };
    void AttachControl(TControl& control);
    void SyncForm(TCustomForm& form);
    void SyncFocus();
    void ShowOpenPopupMenu();
    std::vector<TCustomForm*> LiveForms();
    void Dispose(QWidget* widget);
    void ShowWaitingWindows();

    TQtFontMap fonts_;
    // Installed while the backend lives: captions are measured as drawn.
    TQtTextMetrics metrics_{fonts_};
    const ITextMetrics* previousMetrics_ = &CurrentTextMetrics();
    // The peer of each widget; a kept widget no control has taken maps to
    // nullptr, so that it belongs to no control (see PeerOf).
    QHash<const QWidget*, TQtPeer*> peers_;
    // Every peer of this backend, also those whose widget Qt deleted with its parent's.
    QSet<TQtPeer*> all_;
    std::vector<AttachedForm> forms_;
    std::vector<QPointer<QWidget>> deferred_;
    std::vector<QPointer<QWidget>> waitingToShow_;
    // Two cover a form and the dialog form it opens; more would only hold memory.
    TKeptWindows kept_{2, [this](QWidget* widget) { Dispose(widget); }};
    // Widgets whose destruction this backend follows (a kept window is followed once).
    QSet<const QWidget*> watched_;
    std::unique_ptr<TQtInputRouter> router_;
    TControlLink freshFocus_;
    const TControl* freshControl_ = nullptr;
    const TControl* lastFocused_ = nullptr;
    TControlLink lastFocusedAlive_;
    int inputDepth_ = 0;
};

}  // namespace qvn::qt
