#pragma once
// The library's main block: binds the program form class. It runs once, at
// load, after the controller unit's start-up (see ModuleMain.cpp). The module
// has its own; an assembly of the same host units around another form (a
// test module, say) brings another.

namespace qvn {

void RunMainBlock();

}  // namespace qvn
