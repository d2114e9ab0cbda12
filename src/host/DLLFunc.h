#pragma once
// The module's one export, GetController (declared with C linkage in the
// shell's header): a new controller of the bound class on every call.

#include <string>

#include "VKLB58C/Controller.h"

namespace qvn {

// The module could not start (its classes clash with those of a module already
// loaded): from then on GetController raises that reason as qvn::Exception.
void RefuseControllers(std::string reason);

}  // namespace qvn
