#pragma once
// Texts at the window edge: the model keeps 8-bit texts in the process code
// page, Qt shows Unicode. Every text crosses here, in both directions.

#include <QString>

#include "platform/Strings.h"

namespace qvn::qt {

QString ToQString(const AnsiString& text);
AnsiString FromQString(const QString& text);
// A caption without its accelerator markers ("&File" -> "File", "&&" -> "&"),
// for places where Qt would make the marker a short-cut of its own.
QString WithoutAccelerator(const QString& caption);

}  // namespace qvn::qt
