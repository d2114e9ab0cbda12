#include "host/DLLFunc.h"

#include <utility>

#include "host/DLLBaseCtrller.h"
#include "platform/Exceptions.h"

namespace qvn {
namespace {

std::string& Refusal()
{
    static std::string reason;
    return reason;
}

}  // namespace

void RefuseControllers(std::string reason) { Refusal() = std::move(reason); }

}  // namespace qvn

extern "C" qvn::Controller* GetController()
{
    if (!qvn::Refusal().empty()) throw qvn::Exception(qvn::Refusal());
    if (qvn::DLLControllerClass == nullptr) throw qvn::Exception(qvn::kNotAssignedControllerClass);
    // The module keeps no reference: the shell owns what it gets.
    return qvn::DLLControllerClass();
}
