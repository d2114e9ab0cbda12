/*
 * Passes GetSysInfo and GetCounter calls unchanged to the application server through the shared
 * link, after checking how many arguments each got. Every other member, and any property put, is
 * refused as unknown.
 */
#include "CounterService.h"

#include "platform/AsciiText.h"

namespace qvn {

Variant TCounterService::Invoke(std::string_view member, CallKind kind, std::span<Variant> args)
{
    if (kind != CallKind::PropertyPut) {
        if (SameTextAscii(member, "GetSysInfo")) {
            ExpectCount(member, args, 1, "the company code");
            return Link().Call("GetSysInfo", args);
        }
        if (SameTextAscii(member, "GetCounter")) {
            ExpectCount(member, args, 3, "the setting name, its parameters and [company code, company database]");
            return Link().Call("GetCounter", args);
        }
    }
    RaiseUnknownMember(member);
}

}  // namespace qvn
