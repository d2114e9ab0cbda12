#pragma once
// The windows of freed forms, hidden, with the widgets their controls had.
// The next form of the same class takes the window, and each of its controls
// the free widget of its peer kind at the same place (under the same parent
// widget, the first left there in order), so opening a form again re-reads
// its controls into widgets that exist and makes hardly any. The kind is the
// peer's class, not the widget's: a bevel, a container and a graphic frame
// are all frames set up differently.
//
// What no control of a form took stays free (hidden when the form's window
// is attached) until the form goes; then it is dropped, so a kept window
// holds at most the widgets of one form.

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <typeindex>
#include <vector>

namespace qvn::qt {

class TKeptWindows {
public:
    struct TKept {
        QWidget* Widget;
        std::type_index Kind;
    };
    // dispose: how a widget no longer kept goes (it may be handling an event).
    TKeptWindows(size_t spares, std::function<void(QWidget*)> dispose);
    ~TKeptWindows();
    TKeptWindows(const TKeptWindows&) = delete;
    TKeptWindows& operator=(const TKeptWindows&) = delete;

    // A spare window for a form of the class: one a form of the same class
    // left, its widgets free for the new form's controls; else one of
    // another class, emptied and reset to a plain window; nullptr when none
    // is kept.
    QWidget* TakeWindow(std::type_index formKind);
    // The window of a freed form goes spare (already hidden); its widgets
    // (each of the kind its peer had) become free. Beyond the spares, the
    // oldest spare window goes.
    void Keep(QWidget* window, std::type_index formKind, const std::vector<TKept>& widgets);
    // A free widget of the kind under the parent, reset of what a control's
    // sync does not set; nullptr when there is none.
    QWidget* TakeWidget(const QWidget* parent, std::type_index kind);
    // Hides the widgets no control of the window's form has taken.
    void HideFree(const QWidget* window);
    // Drops every spare window.
    void Clear();

private:
    struct TFree {
        QPointer<QWidget> Widget;
        std::type_index Kind;
    };
    struct TTree {
        QPointer<QWidget> Window;
        std::type_index FormKind;
        bool Spare = false;
        // Free widgets per parent widget, in their order there.
        QHash<const QWidget*, std::vector<TFree>> Free;
    };
    TTree* TreeOf(const QWidget* window);
    void DropFree(TTree& tree);
    void DropOldestSpares();

    size_t spares_;
    std::function<void(QWidget*)> dispose_;
    std::vector<TTree> trees_;
};

}  // namespace qvn::qt
