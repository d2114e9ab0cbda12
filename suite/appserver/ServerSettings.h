#pragma once
// The settings a program reads by name through the counter service
// (GetCounter): "RESULTCONNECTSTRING", the suite database a client writes
// its results into, and "SIMPLESQL", a one-column reading of the suite's
// integration settings. The connection string may carry a password: it is
// answered to administrators only. The server never runs a statement a client sends:
// this suite keeps no integration settings, so every reading answers no rows
// and the program keeps its defaults.

#include <string>

#include "platform/Variant.h"

namespace qvn {

class TCallArguments;

// Raises EOleError for an unknown name or parameters of another shape.
Variant ServerSetting(const TCallArguments& a, const AnsiString& name, const Variant& params,
                      const std::string& connectionString, bool administrator);

}  // namespace qvn
