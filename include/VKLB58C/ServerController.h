#pragma once
// The contract between a program's client side (or the application server's
// worker) and the program's server-side library, "<ProgramID>S.so". The caller
// loads the library, looks up its one export GetSvrController, gets a
// controller created for this one call, hands it the job array through
// Execute, reads the result text through GetResultText and frees the
// controller with delete before it unloads the library. Both sides compile
// this one declaration, so nothing here may be reordered, resized or inserted.
//
// Binary layout (Itanium C++ ABI, as g++ and clang lay it out on Linux):
//
//   object:  [0]  vtable pointer, no fields
//
//   vtable slots (one pointer each, counted from the address the object points at):
//            0, 1   destructor (complete-object and deleting entries)
//            2      GetResultText   (the third virtual operation)
//            3      Execute         (the fourth virtual operation)
//
// The destructor comes first because the root object's destructor is its
// first virtual operation: the caller frees the controller with delete, and
// the two operations then keep their slots whatever the library's classes add
// below them.
//
// Execute takes the job array as an OLE variant: 8-bit texts arrive as wide
// texts, inside nested arrays too (see docs/server-program.md for the arrays).
// A failed job raises; qvn::Exception (or anything derived from
// std::exception) carries the reason, which the caller records. The library
// must link libqvnrtl so that the exception's type and the Variant are the
// caller's own. GetResultText answers the controller's result or error text of
// the run; it may be called whether Execute succeeded or raised.

#include "platform/Strings.h"
#include "platform/Variant.h"

namespace qvn {

class ServerController {
public:
    // Slot 0/1. The caller frees the controller with delete after the run.
    virtual ~ServerController() = default;

    // Slots 2, 3, in this order.
    virtual void GetResultText(WideString& Text) = 0;  // result or error text of the run
    virtual void Execute(const Variant& Params) = 0;   // runs the job; raises on failure

protected:
    ServerController() = default;
    ServerController(const ServerController&) = delete;
    ServerController& operator=(const ServerController&) = delete;
};

// The library's one export, created for the caller's one run.
using GetSvrControllerFunc = ServerController* (*)();
inline constexpr const char* kServerControllerExport = "GetSvrController";

}  // namespace qvn

extern "C" __attribute__((visibility("default"))) qvn::ServerController* GetSvrController();
