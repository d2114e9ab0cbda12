#include "gui/qt/KeptWindows.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QLineEdit>
#include <QScrollBar>

#include <algorithm>

namespace qvn::qt {
namespace {

// What a freed control left in its widget that the next control's sync
// would not set again: a button held down by the click that freed the form,
// a selection, scrolled rows. Palette and font are not reset: the sync sets
// each wherever the control's differs from the widget's, and one left set
// that equals the parent's looks the same (resetting them would re-resolve
// every widget below).
void ForgetLeftovers(QWidget& widget)
{
    if (auto* button = qobject_cast<QAbstractButton*>(&widget); button != nullptr && button->isDown()) button->setDown(false);
    if (auto* edit = qobject_cast<QLineEdit*>(&widget)) edit->deselect();
    if (auto* area = qobject_cast<QAbstractScrollArea*>(&widget)) {
        area->verticalScrollBar()->setValue(0);
        area->horizontalScrollBar()->setValue(0);
    }
}

// A spare window of another form becomes a plain one.
void ResetWindow(QWidget& window)
{
    window.setWindowTitle(QString());
    window.setEnabled(true);
    window.setFont(QFont());
    window.setPalette(QPalette());
    window.setAutoFillBackground(false);
}

}  // namespace

TKeptWindows::TKeptWindows(size_t spares, std::function<void(QWidget*)> dispose)
    : spares_(spares), dispose_(std::move(dispose))
{
}

TKeptWindows::~TKeptWindows() { Clear(); }

void TKeptWindows::Clear()
{
    std::vector<TTree> trees;
    trees.swap(trees_);
    for (TTree& tree : trees)
        if (tree.Spare && tree.Window) dispose_(tree.Window.data());
}

TKeptWindows::TTree* TKeptWindows::TreeOf(const QWidget* window)
{
    for (TTree& tree : trees_)
        if (tree.Window == window) return &tree;
    return nullptr;
}

void TKeptWindows::DropFree(TTree& tree)
{
    QHash<const QWidget*, std::vector<TFree>> free;
    free.swap(tree.Free);
    // A widget's free children go with it; the pointers tell which are left.
    for (std::vector<TFree>& widgets : free)
        for (TFree& f : widgets)
            if (f.Widget) dispose_(f.Widget.data());
}

QWidget* TKeptWindows::TakeWindow(std::type_index formKind)
{
    std::erase_if(trees_, [](const TTree& t) { return !t.Window; });
    TTree* chosen = nullptr;
    for (TTree& tree : trees_) {
        if (!tree.Spare) continue;
        if (tree.FormKind == formKind) {
            chosen = &tree;
            break;
        }
        if (chosen == nullptr) chosen = &tree;
    }
    if (chosen == nullptr) return nullptr;
    chosen->Spare = false;
    if (chosen->FormKind != formKind) {
        DropFree(*chosen);
        chosen->FormKind = formKind;
        ResetWindow(*chosen->Window);
    }
    return chosen->Window.data();
}

void TKeptWindows::Keep(QWidget* window, std::type_index formKind, const std::vector<TKept>& widgets)
{
    window->setWindowModality(Qt::NonModal);
    TTree* tree = TreeOf(window);
    if (tree == nullptr) {
        trees_.push_back(TTree{window, formKind, false, {}});
        tree = &trees_.back();
    }
    // What the form never took goes; its own widgets wait for the next form.
    DropFree(*tree);
    for (const TKept& kept : widgets) tree->Free[kept.Widget->parentWidget()].push_back(TFree{kept.Widget, kept.Kind});
    tree->FormKind = formKind;
    tree->Spare = true;
    // The latest kept goes last: the oldest spares are dropped first.
    std::rotate(tree, tree + 1, trees_.data() + trees_.size());
    DropOldestSpares();
}

void TKeptWindows::DropOldestSpares()
{
    size_t spare = std::count_if(trees_.begin(), trees_.end(), [](const TTree& t) { return t.Spare && t.Window; });
    for (auto it = trees_.begin(); it != trees_.end() && spare > spares_;) {
        if (!it->Spare || !it->Window) {
            ++it;
            continue;
        }
        QWidget* window = it->Window.data();
        it = trees_.erase(it);
        --spare;
        dispose_(window);
    }
}

QWidget* TKeptWindows::TakeWidget(const QWidget* parent, std::type_index kind)
{
    if (parent == nullptr) return nullptr;
    TTree* tree = TreeOf(parent->window());
    if (tree == nullptr) return nullptr;
    auto free = tree->Free.find(parent);
    if (free == tree->Free.end()) return nullptr;
    std::vector<TFree>& widgets = free.value();
    auto it = std::find_if(widgets.begin(), widgets.end(), [&](const TFree& f) { return f.Kind == kind && f.Widget; });
    if (it == widgets.end()) return nullptr;
    QWidget* widget = it->Widget.data();
    widgets.erase(it);
    ForgetLeftovers(*widget);
    return widget;
}

void TKeptWindows::HideFree(const QWidget* window)
{
    TTree* tree = TreeOf(window);
    if (tree == nullptr) return;
    for (const std::vector<TFree>& widgets : std::as_const(tree->Free))
        for (const TFree& f : widgets)
            if (f.Widget && !f.Widget->isHidden()) f.Widget->hide();
}

}  // namespace qvn::qt
