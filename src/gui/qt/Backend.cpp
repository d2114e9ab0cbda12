#include "gui/qt/Backend.h"

#include <QApplication>
#include <QCursor>
#include <QHash>
#include <QMenu>

#include "gui/qt/InputRouter.h"
#include "gui/qt/PeerKinds.h"
#include "gui/qt/QtText.h"
#include "vcl/Application.h"
#include "vcl/Form.h"
#include "vcl/Menus.h"
#include "vcl/PageControl.h"
#include "vcl/Screen.h"

namespace qvn::qt {
namespace {

// Visits the control and its children; a visitor answering false keeps out
// of the control's children.
template <typename F>
void ForEachControl(TControl& control, const F& visit)
{
    if (!visit(control)) return;
    if (auto* w = dynamic_cast<TWinControl*>(&control))
        for (int i = 0; i < w->ControlCount(); ++i) ForEachControl(*w->Controls(i), visit);
}

void AddMenuItems(QMenu& menu, const TMenuItem& parent, QHash<QAction*, TMenuItem*>& chosen)
{
    for (int i = 0; i < parent.Count(); ++i) {
        TMenuItem* item = parent.Items(i);
        if (!item->Visible()) continue;
        if (item->IsLine()) {
            menu.addSeparator();
            continue;
        }
        if (item->Count() > 0) {
            QMenu* sub = menu.addMenu(ToQString(item->Caption()));
            sub->setEnabled(item->Enabled());
            AddMenuItems(*sub, *item, chosen);
            continue;
        }
        QAction* action = menu.addAction(ToQString(item->Caption()));
        action->setEnabled(item->Enabled());
        action->setCheckable(item->Checked());
        action->setChecked(item->Checked());
        chosen.insert(action, item);
    }
}

// Visible, and so are its parents up to its form (the form itself may be
// hidden still: it is being opened). The sheets of a page control that are
// not turned to do not show.
bool ShowsOnItsForm(const TControl& control)
{
    for (const TControl* c = &control; c != nullptr; c = c->Parent()) {
        if (dynamic_cast<const TCustomForm*>(c) != nullptr) return true;
        if (!c->Visible()) return false;
        if (const auto* sheet = dynamic_cast<const TTabSheet*>(c); sheet != nullptr && sheet->PageControl() != nullptr &&
                                                                   sheet->PageControl()->ActivePage() != sheet)
            return false;
    }
    return true;
}

}  // namespace

TQtBackend::TQtBackend() : router_(std::make_unique<TQtInputRouter>(*this))
{
    QApplication::instance()->installEventFilter(router_.get());
    SetTextMetrics(&metrics_);
}

TQtBackend::~TQtBackend()
{
    // A backend made while another lived (a form run in a window of its own)
    // hands the metrics back to that one.
    if (&CurrentTextMetrics() == &metrics_) SetTextMetrics(previousMetrics_);
    router_.reset();
    // Every control that still has a peer of this backend, on a form or not.
    const QList<TQtPeer*> peers = all_.values();
    for (TQtPeer* peer : peers) peer->Control().SetPeer(nullptr);
    forms_.clear();
    kept_.Clear();
    FlushDeletes();
}

void TQtBackend::Attach(TCustomForm& form)
{
    if (std::none_of(forms_.begin(), forms_.end(), [&](const AttachedForm& f) { return f.Alive && f.Form == &form; }))
        forms_.push_back(AttachedForm{&form, form.Link()});
    AttachControl(form);
    if (QWidget* window = WidgetOf(&form)) kept_.HideFree(window);
    ShowWaitingWindows();
    SyncFocus();
}

void TQtBackend::AttachControl(TControl& control)
{
    // Parents first: a widget is made inside its parent's widget. What does
    // not show (a hidden panel, the controls of a page not turned to) gets
    // its widgets when it shows: opening a form makes only what is seen.
    ForEachControl(control, [this](TControl& c) {
        auto* peer = dynamic_cast<TQtPeer*>(c.Peer());
        if (c.Peer() == nullptr) {
            if (!ShowsOnItsForm(c)) return false;
            auto made = MakePeer(*this, c);
            peer = made.get();
            c.SetPeer(std::move(made));
        }
        if (peer == nullptr || !peers_.contains(peer->Widget())) return false;
        peer->SyncAll();
        return true;
    });
}

QWidget* TQtBackend::WidgetOf(const TControl* control) const
{
    if (control == nullptr) return nullptr;
    auto* peer = dynamic_cast<TQtPeer*>(control->Peer());
    return peer != nullptr && peers_.contains(peer->Widget()) ? peer->Widget() : nullptr;
}

TQtPeer* TQtBackend::PeerOf(const QWidget* widget) const
{
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (auto known = peers_.constFind(w); known != peers_.cend()) return known.value();
        if (w->isWindow()) break;
    }
    return nullptr;
}

void TQtBackend::Register(QWidget* widget, TQtPeer* peer)
{
    all_.insert(peer);
    peers_.insert(widget, peer);
    if (watched_.contains(widget)) return;
    watched_.insert(widget);
    connect(widget, &QObject::destroyed, this, [this, widget] {
        peers_.remove(widget);
        watched_.remove(widget);
    });
}

QWidget* TQtBackend::NewWindow(std::type_index formKind)
{
    QWidget* window = kept_.TakeWindow(formKind);
    return window != nullptr ? window : new QWidget(nullptr);
}

void TQtBackend::ShowSoon(QWidget* window, QWidget* notAnyMore)
{
    if (notAnyMore != nullptr) std::erase(waitingToShow_, notAnyMore);
    if (window == nullptr || !window->isHidden() || std::count(waitingToShow_.begin(), waitingToShow_.end(), window) > 0) return;
    if (waitingToShow_.empty()) QMetaObject::invokeMethod(this, [this] { ShowWaitingWindows(); }, Qt::QueuedConnection);
    waitingToShow_.emplace_back(window);
}

void TQtBackend::ShowWaitingWindows()
{
    std::vector<QPointer<QWidget>> waiting;
    waiting.swap(waitingToShow_);
    for (QPointer<QWidget>& window : waiting)
        if (window) window->show();
}

void TQtBackend::Release(TQtPeer* peer, QWidget* widget)
{
    all_.remove(peer);
    if (widget == nullptr) return;
    peers_.remove(widget);
    Dispose(widget);
}

void TQtBackend::ReleaseWindow(TQtPeer* peer, QWidget* window, std::type_index formKind)
{
    all_.remove(peer);
    if (window == nullptr) return;
    peers_.remove(window);
    std::erase(waitingToShow_, window);
    window->hide();
    // The widgets of the form's controls stay where they are, free: the
    // controls let go of them now, as their peers may go after the form's.
    std::vector<TKeptWindows::TKept> widgets;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        auto known = peers_.find(w);
        if (known == peers_.end() || known.value() == nullptr) continue;
        widgets.push_back({w, typeid(*known.value())});
        known.value()->LetGo();
        known.value() = nullptr;
    }
    kept_.Keep(window, formKind, widgets);
}

void TQtBackend::Dispose(QWidget* widget)
{
    // A widget whose event is being handled must outlive that event.
    if (HandlingInput()) {
        widget->hide();
        deferred_.emplace_back(widget);
    } else {
        delete widget;
    }
}

void TQtBackend::FlushDeletes()
{
    if (HandlingInput()) return;
    std::vector<QPointer<QWidget>> going;
    going.swap(deferred_);
    for (QPointer<QWidget>& w : going) delete w.data();
}

std::vector<TCustomForm*> TQtBackend::LiveForms()
{
    std::erase_if(forms_, [](const AttachedForm& f) { return !f.Alive; });
    std::vector<TCustomForm*> live;
    for (const AttachedForm& f : forms_) live.push_back(f.Form);
    return live;
}

void TQtBackend::AfterInput()
{
    Application->ProcessMessages();
    // Forms shown meanwhile (a lookup window, a modal dialog form) get windows too.
    for (int i = 0; i < Screen->FormCount(); ++i)
        if (TCustomForm* form = Screen->Forms(i); form->Visible() && WidgetOf(form) == nullptr) Attach(*form);
    for (TCustomForm* form : LiveForms()) AttachControl(*form);
    ShowWaitingWindows();
    ShowOpenPopupMenu();
    SyncFocus();
}

void TQtBackend::SyncFocus()
{
    TCustomForm* form = Screen->FocusedForm() != nullptr ? Screen->FocusedForm() : Screen->ActiveForm();
    TWinControl* active = form != nullptr ? form->ActiveControl() : nullptr;
    if (active != lastFocused_ || !lastFocusedAlive_) {
        lastFocused_ = active;
        lastFocusedAlive_ = active != nullptr ? active->Link() : TControlLink();
        freshFocus_ = lastFocusedAlive_;
        freshControl_ = active;
    }
    if (QWidget* w = WidgetOf(active); w != nullptr && !w->hasFocus()) w->setFocus(Qt::OtherFocusReason);
}

void TQtBackend::ShowOpenPopupMenu()
{
    TPopupMenu* open = TPopupMenu::OpenMenu();
    if (open == nullptr) return;
    QMenu menu;
    QHash<QAction*, TMenuItem*> items;
    AddMenuItems(menu, *open->Items(), items);
    QAction* chosen = menu.exec(QCursor::pos());
    if (TMenuItem* item = items.value(chosen, nullptr)) {
        try {
            item->Click();
        } catch (...) {
            Application->HandleCurrentException(item);
        }
    }
    if (TPopupMenu::OpenMenu() == open) open->CloseMenu();
    Application->ProcessMessages();
}

}  // namespace qvn::qt
