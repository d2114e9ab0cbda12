#pragma once
// What a person sees of a window's layout, measured in the faces the widgets
// draw with: every shown text fits its widget, no two shown siblings
// overlap, every shown widget lies inside its parent. Each problem is one
// readable line naming the widgets.

#include <QString>
#include <QStringList>

class QWidget;

namespace qvn::test {

QStringList FitProblems(const QWidget& root);

}  // namespace qvn::test
