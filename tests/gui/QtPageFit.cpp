/*
 * Walks a widget tree from root and returns one readable line per layout problem: a widget whose
 * text needs more width than it has, a widget not lying wholly inside its parent, or two shown
 * siblings that overlap. Check measures each widget with NeededWidth, compares sibling geometries,
 * and recurses only into the containers IsContainer picks out, so the inner parts of lists and
 * combo boxes are never checked. Describe turns each widget named in a problem into text.
 */
#include "gui/QtPageFit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QToolButton>
#include <QWidget>

namespace qvn::test {
namespace {

// Produces the class name, the text of a label, button or group box (empty for other widgets), and
// the geometry in parent coordinates.
QString Describe(const QWidget& w)
{
    QString text;
    if (auto* label = qobject_cast<const QLabel*>(&w)) text = label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(&w)) text = button->text();
    if (auto* box = qobject_cast<const QGroupBox*>(&w)) text = box->title();
    const QRect g = w.geometry();
    return QStringLiteral("%1 \"%2\" at %3,%4 %5x%6")
        .arg(QString::fromLatin1(w.metaObject()->className()), text)
        .arg(g.x())
        .arg(g.y())
        .arg(g.width())
        .arg(g.height());
}

// The width the widget's text needs, drawn as the widget draws it; 0 for widgets without one.
int NeededWidth(const QWidget& w)
{
    const QFontMetrics metrics(w.font());
    if (auto* label = qobject_cast<const QLabel*>(&w)) {
        // A word-wrapped label can grow downward instead of sideways, so it has no width need. For
        // example, a 50-pixel advance plus contents margins of 1 and 1 plus a margin of 2 gives 50
        // + 2 + 4 = 56.
        if (label->wordWrap() || label->text().isEmpty()) return 0;
        const QMargins m = label->contentsMargins();
        return metrics.horizontalAdvance(label->text()) + m.left() + m.right() + 2 * label->margin();
    }
    if (qobject_cast<const QRadioButton*>(&w) != nullptr || qobject_cast<const QCheckBox*>(&w) != nullptr) {
        auto& button = static_cast<const QAbstractButton&>(w);
        // The size hint already includes the style's indicator and spacing beside the caption.
        return button.text().isEmpty() ? 0 : button.sizeHint().width();
    }
    if (auto* button = qobject_cast<const QPushButton*>(&w)) {
        if (button->text().isEmpty()) return 0;
        QString text = button->text();
        // The ampersand marks a mnemonic and is not drawn, so it is not measured.
        text.remove(QLatin1Char('&'));
        const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        return metrics.horizontalAdvance(text) + icon + 4;
    }
    if (auto* button = qobject_cast<const QToolButton*>(&w)) {
        // An icon-only tool button draws no text, so it has no width need.
        if (button->text().isEmpty() || button->toolButtonStyle() == Qt::ToolButtonIconOnly) return 0;
        const int icon = button->toolButtonStyle() == Qt::ToolButtonTextBesideIcon ? button->iconSize().width() + 4 : 0;
        return metrics.horizontalAdvance(button->text()) + icon + 4;
    }
    if (auto* box = qobject_cast<const QGroupBox*>(&w)) {
        // The title gets 8 pixels on each side.
        return box->title().isEmpty() ? 0 : metrics.horizontalAdvance(box->title()) + 2 * 8;
    }
    return 0;
}

// The backend's containers: a window, a panel, a group box, a page
// control. Inside other widgets (a list, a combo box) the parts are Qt's.
bool IsContainer(const QWidget& w)
{
    const QMetaObject* kind = w.metaObject();
    // Only exact QWidget and QFrame instances match, so subclasses such as QLabel do not count.
    // Group boxes match through qobject_cast, subclasses included.
    return kind == &QWidget::staticMetaObject || kind == &QFrame::staticMetaObject || qobject_cast<const QGroupBox*>(&w) != nullptr;
}

// With inside false, the widget itself is measured and placed but its children are not visited.
void Check(const QWidget& w, const QWidget& root, QStringList& problems, bool inside = true)
{
    const int need = NeededWidth(w);
    if (need > w.width()) problems << Describe(w) + QStringLiteral(": its text needs %1").arg(need);
    // Geometry is in parent coordinates, so it is compared with the parent's own rect. The root is
    // not checked against its parent.
    if (&w != &root && w.parentWidget() != nullptr && !w.parentWidget()->rect().contains(w.geometry()))
        problems << Describe(w) + " is not inside " + Describe(*w.parentWidget());
    if (!inside) return;
    QList<const QWidget*> shown;
    for (const QObject* child : w.children()) {
        const auto* c = qobject_cast<const QWidget*>(child);
        // Separate windows and children hidden relative to root are ignored. Each child is
        // compared only with earlier shown siblings, so every overlapping pair is reported once,
        // with the later child named first.
        if (c == nullptr || c->isWindow() || !c->isVisibleTo(&root)) continue;
        for (const QWidget* other : shown)
            if (c->geometry().intersects(other->geometry()))
                problems << Describe(*c) + " overlaps " + Describe(*other);
        shown << c;
    }
    // Children are visited only after the sibling pass, so problems are listed level by level
    // within each parent.
    for (const QWidget* c : shown) Check(*c, root, problems, IsContainer(*c));
}

}  // namespace

// An empty list means every shown widget under root fits.
QStringList FitProblems(const QWidget& root)
{
    QStringList problems;
    Check(root, root, problems);
    return problems;
}

}  // namespace qvn::test
