/*
 * Checks keys through the server, then hides any key the stored BaseLimited restriction disallows;
 * ProductID and BaseLimited are stored here and read or written as properties.
 */
#include "ValidatorService.h"

#include <exception>

#include "platform/AsciiText.h"
#include "platform/Exceptions.h"

namespace qvn {

Variant TValidatorService::Invoke(std::string_view member, CallKind kind, std::span<Variant> args)
{
    // Both properties are taken for any call kind; only the two check names must be method calls.
    if (SameTextAscii(member, "ProductID") || SameTextAscii(member, "BaseLimited")) return Property(member, kind, args);
    if (kind == CallKind::Method && (SameTextAscii(member, "CheckValue") || SameTextAscii(member, "QueryData")))
        return Check(member, args);
    RaiseUnknownMember(member);
}

Variant TValidatorService::Property(std::string_view member, CallKind kind, std::span<Variant> args)
{
    const bool edition = SameTextAscii(member, "ProductID");
    // A get returns the stored value: ProductID starts at 3 and BaseLimited starts empty.
    if (kind != CallKind::PropertyPut) return edition ? productID_ : Variant(baseLimited_);
    ExpectCount(member, args, 1, "one value");
    try {
        if (edition)
            productID_ = Variant(args[0].ToInt());
        else
            baseLimited_ = args[0].ToString();
    } catch (const Exception&) {
        // A failed conversion is refused with the expected type, and the old value stays, since
        // assignment comes after the conversion.
        Refuse(member, edition ? "a whole number" : "a text");
    }
    return Variant();
}

Variant TValidatorService::Check(std::string_view member, std::span<Variant> args)
{
    ExpectCount(member, args, 5, "table, key kind, company database, keys and the result");
    // The server answers first; the restriction below can only turn a found key into not found.
    const Variant found = Link().Call(member, args);
    std::string table;
    try {
        table = args[0].ToString();
    } catch (const Exception&) {
        return found;  // the server read it; nothing to restrict
    }
    // Parsed again on each check, so a BaseLimited put just before the check applies to it.
    const TDataLimit limit = TDataLimit::Parse(baseLimited_);
    // Only a found key is tested; a hidden one has its result argument emptied and reads as false.
    if (found.ToBool() && !limit.Allows(table, RowKey(args[3]))) {
        args[4] = Variant();
        return Variant(false);
    }
    return found;
}

}  // namespace qvn
