/*
 * Common argument checks for the services: a call with the wrong number or kind of arguments
 * becomes an EOleError naming the member and the expected shape.
 */
#include "ServiceObject.h"

#include <string>

#include "platform/Exceptions.h"

namespace qvn {

void TServiceObject::ExpectCount(std::string_view member, std::span<Variant> args, size_t count, std::string_view shape)
{
    if (args.size() != count) Refuse(member, shape);
}

void TServiceObject::Refuse(std::string_view member, std::string_view shape)
{
    throw EOleError(std::string(member) + ": expects " + std::string(shape));
}

}  // namespace qvn
