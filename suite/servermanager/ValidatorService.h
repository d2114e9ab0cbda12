#pragma once
// Com_Validator: checks a key against a master table (CheckValue, QueryData)
// through the application server. The form puts its edition (ProductID) and
// the user's data restriction (BaseLimited) before each check; a key the
// restriction hides is not found.

#include "DataLimit.h"
#include "ServiceObject.h"

namespace qvn {

class TValidatorService : public TServiceObject {
public:
    using TServiceObject::TServiceObject;
    Variant Invoke(std::string_view member, CallKind kind, std::span<Variant> args) override;

private:
    Variant Check(std::string_view member, std::span<Variant> args);
    Variant Property(std::string_view member, CallKind kind, std::span<Variant> args);

    Variant productID_{3};
    AnsiString baseLimited_;
};

}  // namespace qvn
