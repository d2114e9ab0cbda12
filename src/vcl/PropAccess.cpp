/*
 * Reads and writes an object's published properties by name, through the getter and setter
 * functions in the TPropInfo that its class info finds. Variant writes go through Assign, whose
 * fast path hands an int32 variant straight to an integer setter. Other variant writes go through
 * AssignConverted, which converts the variant to an ordinal, a float or a text by property kind,
 * and FitRange checks ordinals against MinValue and MaxValue. SetPropPath walks a dotted path from
 * one object property to the next before assigning the last segment. Failures throw EPropertyError
 * from small out-of-line helpers, and TrySetPropPath turns those into false.
 */
#include "vcl/PropAccess.h"

#include <cstdint>

#include "platform/AsciiText.h"
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "vcl/IdentMap.h"
#include "vcl/Object.h"

namespace qvn {
namespace {

// These are the kinds stored through GetOrd and SetOrd as one 64-bit number.
bool IsOrdinal(TTypeKind kind)
{
    switch (kind) {
    case TTypeKind::tkInteger:
    case TTypeKind::tkChar:
    case TTypeKind::tkEnumeration:
    case TTypeKind::tkSet:
    case TTypeKind::tkInt64: return true;
    default: return false;
    }
}

// Boolean is an enumeration whose type name matches "Boolean" ignoring case.
bool IsBoolean(const TPropInfo& p) { return p.Kind == TTypeKind::tkEnumeration && SameIdentAscii(p.TypeName, "Boolean"); }

[[gnu::always_inline]] inline const TPropInfo* LookUp(const TObject* obj, std::string_view name)
{
    // A null object and an empty name both count as not found, so the neutral-value readers need
    // no check of their own.
    if (obj == nullptr || name.empty()) return nullptr;
    return obj->ClassInfo().FindProp(name);
}

[[noreturn]] void RaiseInvalidValue() { throw EPropertyError("Invalid property value"); }
[[noreturn]] void RaiseInvalidElement(std::string_view name)
{
    throw EPropertyError("Invalid property element: " + std::string(name));
}

// The ordinal is the name's index in EnumNames, matched ignoring case; an unknown name raises with
// that name in the message.
int64_t EnumOrdinal(const TPropInfo& prop, std::string_view name)
{
    for (size_t i = 0; i < prop.EnumNames.size(); ++i)
        if (SameIdentAscii(prop.EnumNames[i], name)) return static_cast<int64_t>(i);
    RaiseInvalidElement(name);
}

// 32-bit integer types also take their unsigned spelling (0x80000005 for a system colour).
int64_t FitRange(const TPropInfo& prop, int64_t value)
{
    if (value >= prop.MinValue && value <= prop.MaxValue) return value;
    // Only a property spanning the full int32 range takes values from 2^31 to 2^32-1,
    // reinterpreted as signed bits, so 0x80000005 becomes -2147483643. Anything else outside
    // MinValue..MaxValue raises.
    if (prop.MinValue == INT32_MIN && prop.MaxValue == INT32_MAX && value > INT32_MAX && value <= UINT32_MAX)
        return static_cast<int32_t>(static_cast<uint32_t>(value));
    RaiseInvalidValue();
}

// Any variant conversion failure becomes EPropertyError, so callers see one exception type.
int64_t VariantToInteger(const Variant& value)
{
    try {
        return value.ToInt64();
    } catch (const EVariantError&) {
        RaiseInvalidValue();
    }
}

int64_t IntegerOrdinal(const TPropInfo& prop, const Variant& value)
{
    if (value.Type() == VarType::Integer) return value.ToInt();  // the common case, first
    if (value.IsText()) {
        const AnsiString text = value.ToString();
        int32_t mapped = 0;
        // Text is tried first as a name in the type's identifier mapping, then as a trimmed
        // number. Text for a type without a mapping falls through to the variant's own conversion.
        if (const TIdentMapping* mapping = FindIdentMapping(prop.TypeName); mapping != nullptr) {
            const std::string_view trimmed = TrimView(text);
            if (mapping->ToInt(trimmed, mapped)) return mapped;
            int number = 0;
            if (!TryStrToInt(trimmed, number)) RaiseInvalidValue();
            return number;
        }
    }
    return VariantToInteger(value);
}

int64_t CharOrdinal(const Variant& value)
{
    if (value.IsText()) {
        const AnsiString text = value.ToString();
        // A one-character text gives its code read as unsigned, so bytes above 127 stay positive;
        // longer text is converted as a number.
        if (text.size() == 1) return static_cast<unsigned char>(text[0]);
    }
    return VariantToInteger(value);
}

int64_t EnumerationOrdinal(const TPropInfo& prop, const Variant& value)
{
    // A Boolean variant gives 1 or 0 for any enumeration. Text is trimmed and matched by name, so
    // " alClient " works. A number is taken as the ordinal, unchecked until FitRange.
    if (value.Type() == VarType::Boolean) return value.ToBool() ? 1 : 0;
    if (value.IsText()) {
        const AnsiString text = value.ToString();
        return EnumOrdinal(prop, TrimView(text));
    }
    const int64_t ordinal = VariantToInteger(value);
    if (IsBoolean(prop)) return ordinal != 0 ? 1 : 0;
    return ordinal;
}

int64_t SetMask(const TPropInfo& prop, const Variant& value)
{
    if (value.IsText()) {
        const AnsiString text = value.ToString();
        // Text is parsed as element names into a bit mask; a number is taken as the mask itself.
        return TextToSet(prop, text);
    }
    return VariantToInteger(value);
}

int64_t OrdinalOf(const TPropInfo& prop, const Variant& value)
{
    // tkInteger and tkInt64 take the default branch.
    switch (prop.Kind) {
    case TTypeKind::tkChar: return CharOrdinal(value);
    case TTypeKind::tkEnumeration: return EnumerationOrdinal(prop, value);
    case TTypeKind::tkSet: return SetMask(prop, value);
    default: return IntegerOrdinal(prop, value);
    }
}

void AssignFloat(TObject* obj, const TPropInfo& prop, const Variant& value)
{
    double d = 0;
    try {
        d = value.ToDouble();
    } catch (const EVariantError&) {
        RaiseInvalidValue();
    }
    prop.SetFloat(obj, d);
}

// Assign's general case: every kind and every variant type.
[[gnu::noinline]] void AssignConverted(TObject* obj, const TPropInfo& prop, const Variant& value)
{
    // Read-only properties and null or array values are refused before any conversion.
    if (!prop.IsWritable()) throw EPropertyError("Property " + prop.Name + " is read-only");
    if (value.IsNull() || value.IsArray()) RaiseInvalidValue();
    switch (prop.Kind) {
    case TTypeKind::tkInteger:
    case TTypeKind::tkInt64:
    case TTypeKind::tkChar:
    case TTypeKind::tkEnumeration:
    // Every ordinal kind passes FitRange, so an enumeration ordinal or a set mask beyond the
    // declared range raises before reaching the setter.
    case TTypeKind::tkSet: prop.SetOrd(obj, FitRange(prop, OrdinalOf(prop, value))); return;
    case TTypeKind::tkFloat: AssignFloat(obj, prop, value); return;
    case TTypeKind::tkString: prop.SetStr(obj, value.ToString()); return;
    // Events, objects and the remaining kinds cannot be set from a variant.
    default: throw EPropertyError("Invalid property type: " + prop.TypeName);
    }
}

// An integer given to an integer property is by far the most frequent
// assignment (colours, sizes, positions); it skips the conversions.
[[gnu::always_inline]] inline void Assign(TObject* obj, const TPropInfo& prop, const Variant& value)
{
    const bool integerProp = prop.Kind == TTypeKind::tkInteger || prop.Kind == TTypeKind::tkInt64;
    // Only an int32 variant qualifies. A text or Int64 variant, or a property with no SetOrd,
    // takes the general path, which also reports read-only.
    if (const int32_t* integer = value.IntegerIf(); integer != nullptr && integerProp && prop.SetOrd != nullptr) {
        prop.SetOrd(obj, FitRange(prop, *integer));
        return;
    }
    AssignConverted(obj, prop, value);
}

// Raising builds a message; kept out of line so the lookups that succeed stay small.
[[noreturn, gnu::cold, gnu::noinline]] void RaiseNoSuchProperty(std::string_view name)
{
    throw EPropertyError("Property " + std::string(name) + " does not exist");
}

[[noreturn, gnu::cold, gnu::noinline]] void RaiseNoObject(std::string_view name)
{
    throw EPropertyError("Cannot set property " + std::string(name) + " of no object");
}

[[noreturn, gnu::cold, gnu::noinline]] void RaiseNotAnObject(const TPropInfo& prop)
{
    throw EPropertyError("Property " + prop.Name + " is not an object");
}

[[noreturn, gnu::cold, gnu::noinline]] void RaiseWrongKind(const TPropInfo& prop, std::string_view wanted)
{
    throw EPropertyError("Property " + prop.Name + " is not " + std::string(wanted) + " property");
}

[[noreturn, gnu::cold, gnu::noinline]] void RaiseReadOnly(const TPropInfo& prop)
{
    throw EPropertyError("Property " + prop.Name + " is read-only");
}

// The property name on obj, which must be an object; raises when either is missing.
[[gnu::always_inline]] inline const TPropInfo& RequireProp(const TObject* obj, std::string_view name)
{
    // Unlike the ByName readers, a missing object or property raises here instead of giving a
    // neutral value.
    if (obj == nullptr) RaiseNoObject(name);
    const TPropInfo* prop = LookUp(obj, name);
    if (prop == nullptr) RaiseNoSuchProperty(name);
    return *prop;
}

}  // namespace

const TPropInfo* FindPropInfo(const TObject* obj, std::string_view name) { return LookUp(obj, name); }

bool HasPropByName(const TObject* obj, std::string_view name) { return FindPropInfo(obj, name) != nullptr; }

std::string GetStrPropByName(const TObject* obj, std::string_view name)
{
    const TPropInfo* p = FindPropInfo(obj, name);
    // A property with no string getter reads as empty text.
    return p != nullptr && p->GetStr ? p->GetStr(obj) : std::string();
}

void SetStrPropByName(TObject* obj, std::string_view name, const std::string& value)
{
    const TPropInfo* p = FindPropInfo(obj, name);
    if (p == nullptr) return;
    // Kind is checked before writability, so a read-only integer property reports the wrong kind
    // rather than read-only.
    if (p->Kind != TTypeKind::tkString) RaiseWrongKind(*p, "a text");
    if (!p->SetStr) RaiseReadOnly(*p);
    p->SetStr(obj, value);
}

int64_t GetOrdPropByName(const TObject* obj, std::string_view name)
{
    const TPropInfo* p = FindPropInfo(obj, name);
    return p != nullptr && IsOrdinal(p->Kind) && p->GetOrd ? p->GetOrd(obj) : 0;
}

void SetOrdPropByName(TObject* obj, std::string_view name, int64_t value)
{
    const TPropInfo* p = FindPropInfo(obj, name);
    if (p == nullptr) return;
    if (!IsOrdinal(p->Kind)) RaiseWrongKind(*p, "an ordinal");
    if (!p->SetOrd) RaiseReadOnly(*p);
    // Unlike FitRange, this accepts no unsigned spelling: the value must lie in MinValue..MaxValue
    // as given.
    if (value < p->MinValue || value > p->MaxValue) RaiseInvalidValue();
    p->SetOrd(obj, value);
}

TMethod GetMethodPropByName(const TObject* obj, std::string_view name)
{
    const TPropInfo* p = FindPropInfo(obj, name);
    return p != nullptr && p->GetMethod ? p->GetMethod(obj) : TMethod{};
}

void SetMethodPropByName(TObject* obj, std::string_view name, const TMethod& value)
{
    const TPropInfo* p = FindPropInfo(obj, name);
    if (p == nullptr) return;
    if (p->Kind != TTypeKind::tkMethod) RaiseWrongKind(*p, "an event");
    if (!p->SetMethod) RaiseReadOnly(*p);
    p->SetMethod(obj, value);
}

TObject* GetObjectPropByName(const TObject* obj, std::string_view name)
{
    const TPropInfo* p = FindPropInfo(obj, name);
    return p != nullptr && p->Kind == TTypeKind::tkClass && p->GetObject ? p->GetObject(obj) : nullptr;
}

Variant GetPropValue(const TObject* obj, std::string_view name)
{
    const TPropInfo* p = FindPropInfo(obj, name);
    if (p == nullptr) return Variant();
    switch (p->Kind) {
    case TTypeKind::tkInteger:
    // Integer and character values are narrowed to int, while tkInt64 keeps all 64 bits.
    case TTypeKind::tkChar: return Variant(static_cast<int>(p->GetOrd(obj)));
    case TTypeKind::tkInt64: return Variant(p->GetOrd(obj));
    case TTypeKind::tkEnumeration: {
        const int64_t ordinal = p->GetOrd(obj);
        // An ordinal that has no name in EnumNames is returned as a number rather than failing.
        if (ordinal >= 0 && ordinal < static_cast<int64_t>(p->EnumNames.size()))
            return Variant(p->EnumNames[static_cast<size_t>(ordinal)]);
        return Variant(static_cast<int64_t>(ordinal));
    }
    case TTypeKind::tkSet: return Variant(SetToText(*p, p->GetOrd(obj)));
    case TTypeKind::tkFloat: return Variant(p->GetFloat(obj));
    case TTypeKind::tkString: return Variant(p->GetStr(obj));
    default: return Variant();
    }
}

void SetPropValue(TObject* obj, std::string_view name, const Variant& value)
{
    Assign(obj, RequireProp(obj, name), value);
}

void SetPropPath(TObject* obj, std::string_view path, const Variant& value)
{
    // Each pass resolves one segment on the current object. A segment before the last must be an
    // object property with a getter, and its object becomes the next obj, so a null sub-object
    // raises the no-object error on the following segment.
    for (size_t at = 0;;) {
        const prop_name::Segment segment = prop_name::NextSegment(path, at);
        if (obj == nullptr) RaiseNoObject(segment.Name);
        // An empty segment name is reported as a missing property.
        const TPropInfo* prop = segment.Name.empty() ? nullptr : obj->ClassInfo().FindProp(segment.Key, segment.Name);
        if (prop == nullptr) RaiseNoSuchProperty(segment.Name);
        if (segment.Last) {
            Assign(obj, *prop, value);
            return;
        }
        if (prop->Kind != TTypeKind::tkClass || prop->GetObject == nullptr) RaiseNotAnObject(*prop);
        obj = prop->GetObject(obj);
        // Moves past the segment name and the one separator after it.
        at += segment.Name.size() + 1;
    }
}

bool TrySetPropPath(TObject* obj, std::string_view path, const Variant& value)
{
    try {
        SetPropPath(obj, path, value);
        return true;
    } catch (const Exception&) {
        // A missing property, a value it cannot take, a setter's refusal.
        // Anything else (memory exhaustion, a broken invariant) is no such
        // failure and passes on.
        return false;
    }
}

bool IsStoredProp(const TObject* obj, const TPropInfo& prop)
{
    // A StoredWhen predicate overrides the Stored flag; with no object to ask, the property counts
    // as not stored.
    if (prop.StoredWhen != nullptr) return obj != nullptr && prop.StoredWhen(obj);
    return prop.Stored;
}

bool IsDefaultPropValue(const TObject* obj, const TPropInfo& prop)
{
    if (obj == nullptr) return false;
    switch (prop.Kind) {
    case TTypeKind::tkInteger:
    case TTypeKind::tkInt64:
    case TTypeKind::tkChar:
    case TTypeKind::tkEnumeration:
    case TTypeKind::tkSet:
        // kNoDefault marks an ordinal property with no declared default, which never counts as
        // holding its default.
        return prop.Default != TPropInfo::kNoDefault && prop.GetOrd != nullptr && prop.GetOrd(obj) == prop.Default;
    case TTypeKind::tkString: return prop.GetStr != nullptr && prop.GetStr(obj).empty();
    case TTypeKind::tkFloat: return prop.GetFloat != nullptr && prop.GetFloat(obj) == 0.0;
    case TTypeKind::tkMethod: return prop.GetMethod != nullptr && !prop.GetMethod(obj);
    default: return false;
    }
}

std::string SetToText(const TPropInfo& prop, int64_t bits)
{
    std::string text;
    // Bit i selects EnumNames[i], up to 64 elements. Mask 5 with fsBold, fsItalic, fsUnderline
    // gives "fsBold,fsUnderline".
    for (size_t i = 0; i < prop.EnumNames.size() && i < 64; ++i) {
        if ((static_cast<uint64_t>(bits) >> i & 1u) == 0) continue;
        if (!text.empty()) text += ',';
        text += prop.EnumNames[i];
    }
    return text;
}

int64_t TextToSet(const TPropInfo& prop, std::string_view text)
{
    text = TrimView(text);
    // Brackets are optional but must pair: a leading '[' without a trailing ']' raises, while "[]"
    // and empty text both give 0.
    if (!text.empty() && text.front() == '[') {
        if (text.back() != ']') RaiseInvalidValue();
        text = text.substr(1, text.size() - 2);
    }
    int64_t bits = 0;
    while (!text.empty()) {
        const size_t comma = text.find(',');
        const std::string_view item = TrimView(text.substr(0, comma));
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        // Empty items from doubled or trailing commas are skipped.
        if (item.empty()) continue;
        const int64_t ordinal = EnumOrdinal(prop, item);
        // Bit 63 is the sign bit of the int64_t mask, so only ordinals 0 to 62 fit.
        if (ordinal >= 63) RaiseInvalidElement(item);
        bits |= int64_t{1} << ordinal;
    }
    return bits;
}

}  // namespace qvn
