#pragma once
// The program's own controls as the module registers them with the process's
// class registry (the group's internal buttons are not among them: nobody
// creates one by name).

#include <span>

#include "vcl/ClassRegistry.h"

namespace qvn {

std::span<const TComponentClass> ProgramControlClasses();

}  // namespace qvn
