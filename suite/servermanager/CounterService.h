#pragma once
// Com_Counter: the company's system parameters (GetSysInfo) and the server
// settings a program reads by name (GetCounter), both from the application
// server.

#include "ServiceObject.h"

namespace qvn {

class TCounterService : public TServiceObject {
public:
    using TServiceObject::TServiceObject;
    Variant Invoke(std::string_view member, CallKind kind, std::span<Variant> args) override;
};

}  // namespace qvn
