/*
 * Implements the variant value and its array type. A VarArray holds shared Storage: one or two
 * dimensions of bounds and a flat, row-major vector of items. Reads go through Read, which stands
 * in a static empty storage when there is none. Every write first calls Detach, which copies
 * storage another array still holds, so copies of an array never see each other's changes.
 * Variant's To* conversions read Empty as zero, false or empty text, read Boolean true as -1, and
 * parse text; a failure raises EVariantError naming the source type. VarDebugText renders any
 * variant, nested arrays included, as a text that shows its type.
 */
#include "platform/Variant.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <new>
#include <stdexcept>

#include "platform/AsciiText.h"
#include "platform/CodePage.h"
#include "platform/Exceptions.h"

namespace qvn {
namespace {

constexpr const char* kIndexOutOfBounds = "Variant or safe array index out of bounds";
constexpr const char* kCreateFailed = "Error creating variant or safe array";
constexpr const char* kNotAnArray = "Variant is not an array";
constexpr const char* kInvalidTypeConversion = "Invalid variant type conversion";

[[noreturn]] void RaiseVariantError(const char* message) { throw EVariantError(message); }

// Names both types, for example "Could not convert variant of type (Null) into type (Double)".
[[noreturn]] void RaiseConvertError(VarType from, const char* to)
{
    throw EVariantError(std::string("Could not convert variant of type (") + VarTypeName(from) + ") into type (" +
                        to + ")");
}

[[noreturn]] void RaiseOverflow(VarType from, const char* to)
{
    throw EVariantError(std::string("Arithmetic overflow converting variant of type (") + VarTypeName(from) +
                        ") into type (" + to + ")");
}

// Element count of one dimension; a dimension may be empty (high = low - 1) but never negative.
int64_t CheckedCount(VarBound b)
{
    // Computed in 64 bits so that High - Low cannot overflow an int. For example, 5..4 gives 0
    // elements, an empty dimension, while 5..3 gives -1 and raises.
    int64_t count = int64_t{b.High} - int64_t{b.Low} + 1;
    if (count < 0) RaiseVariantError(kCreateFailed);
    return count;
}

// The whole array must stay countable in an int, as ElementCount reports it.
size_t CheckedTotal(int64_t total)
{
    // ElementCount casts the item count to int, so a larger total is refused before any
    // allocation.
    if (total > INT_MAX) RaiseVariantError(kCreateFailed);
    return static_cast<size_t>(total);
}

// Turns allocation failures from resize or make_shared into the same EVariantError a bad bound
// raises, so callers handle one error type. It returns whatever fn returns, which is nothing for
// the resize lambdas.
template <typename Fn>
auto TranslateAllocationFailure(Fn&& fn)
{
    try {
        return fn();
    } catch (const std::bad_alloc&) {
        RaiseVariantError(kCreateFailed);
    } catch (const std::length_error&) {
        RaiseVariantError(kCreateFailed);
    }
}

}  // namespace

// ---------------------------------------------------------------- VarArray

struct VarArray::Storage {
    // dims is 1 or 2, and bounds[1] is read only when dims is 2.
    int dims = 1;
    VarBound bounds[2] = {};
    std::vector<Variant> items;

    // Width of a row, and 1 for one dimension, so the offset row * Columns() + column serves both
    // shapes.
    int64_t Columns() const { return dims == 2 ? int64_t{bounds[1].High} - bounds[1].Low + 1 : 1; }
};

VarArray::VarArray() : data_(std::make_shared<Storage>()) {}

VarArray::VarArray(int low, int high) : data_(std::make_shared<Storage>())
{
    VarBound b{low, high};
    size_t total = CheckedTotal(CheckedCount(b));
    data_->bounds[0] = b;
    TranslateAllocationFailure([&] { data_->items.resize(total); });
}

VarArray::VarArray(VarBound dim1, VarBound dim2) : data_(std::make_shared<Storage>())
{
    // Both counts are validated before the product is checked. For example, 0..2 by 1..4 gives 3 *
    // 4 = 12 items.
    size_t total = CheckedTotal(CheckedCount(dim1) * CheckedCount(dim2));
    data_->dims = 2;
    data_->bounds[0] = dim1;
    data_->bounds[1] = dim2;
    TranslateAllocationFailure([&] { data_->items.resize(total); });
}

// Lets every const accessor work on an array whose storage pointer is null, with no allocation.
const VarArray::Storage& VarArray::Read() const
{
    static const Storage empty;
    return data_ ? *data_ : empty;
}

int VarArray::DimCount() const { return Read().dims; }

int VarArray::LowBound(int dim) const
{
    const Storage& s = Read();
    if (dim < 1 || dim > s.dims) RaiseVariantError(kIndexOutOfBounds);
    return s.bounds[dim - 1].Low;
}

int VarArray::HighBound(int dim) const
{
    const Storage& s = Read();
    if (dim < 1 || dim > s.dims) RaiseVariantError(kIndexOutOfBounds);
    return s.bounds[dim - 1].High;
}

int VarArray::ElementCount() const { return static_cast<int>(Read().items.size()); }

size_t VarArray::Offset(int i) const
{
    const Storage& s = Read();
    // Raises when the array has a different number of dimensions or the index lies outside the
    // bounds. For example, with bounds 1..3, index 3 gives offset 2.
    if (s.dims != 1 || i < s.bounds[0].Low || i > s.bounds[0].High) RaiseVariantError(kIndexOutOfBounds);
    return static_cast<size_t>(int64_t{i} - s.bounds[0].Low);
}

size_t VarArray::Offset(int i, int j) const
{
    const Storage& s = Read();
    if (s.dims != 2 || i < s.bounds[0].Low || i > s.bounds[0].High || j < s.bounds[1].Low || j > s.bounds[1].High)
        RaiseVariantError(kIndexOutOfBounds);
    // Row-major order. For example, with bounds 0..2 by 1..4 (4 columns), (2, 3) gives 2 * 4 + (3
    // - 1) = 10.
    return static_cast<size_t>((int64_t{i} - s.bounds[0].Low) * s.Columns() + (int64_t{j} - s.bounds[1].Low));
}

const Variant& VarArray::Get(int i) const { return Read().items[Offset(i)]; }

const Variant& VarArray::Get(int i, int j) const { return Read().items[Offset(i, j)]; }

Variant& VarArray::Ref(int i)
{
    size_t at = Offset(i);  // check before copying anything
    // Keeps the write from reaching other arrays that share the storage. The offset stays valid
    // because a detached copy has the same layout.
    Detach();
    return data_->items[at];
}

Variant& VarArray::Ref(int i, int j)
{
    size_t at = Offset(i, j);
    Detach();
    return data_->items[at];
}

// The value is taken by value, so storing an array inside itself stores the
// array as it was: the argument shares the storage and makes Detach copy it.
void VarArray::Put(int i, Variant v) { Ref(i) = std::move(v); }

void VarArray::Put(int i, int j, Variant v) { Ref(i, j) = std::move(v); }

void VarArray::Redim(int newHigh)
{
    // Only the high bound of the last dimension changes; its low bound is kept.
    Detach();
    Storage& s = *data_;
    VarBound& last = s.bounds[s.dims - 1];
    VarBound resized{last.Low, newHigh};
    int64_t newCount = CheckedCount(resized);
    if (s.dims == 1) {
        size_t total = CheckedTotal(newCount);
        TranslateAllocationFailure([&] { s.items.resize(total); });
        // The bounds change only after the resize succeeded, so a failed allocation leaves the
        // bounds matching the items. Growing adds Empty items at the end, and shrinking drops the
        // tail.
        last = resized;
        return;
    }
    // Rows keep their leading elements; each row gets the new width.
    int64_t rows = int64_t{s.bounds[0].High} - s.bounds[0].Low + 1;
    // Example: bounds 0..1 by 0..2, then Redim(1): newCount is 2 and kept is 2. The item at row 1,
    // column 1 moves from old offset 1 * 3 + 1 = 4 to new offset 1 * 2 + 1 = 3.
    size_t total = CheckedTotal(rows * newCount);
    int64_t oldColumns = s.Columns();
    int64_t kept = std::min(oldColumns, newCount);
    // A fresh vector is needed because the row width changes, so items cannot stay in place. Kept
    // items are moved, not copied.
    std::vector<Variant> relaid = TranslateAllocationFailure([&] { return std::vector<Variant>(total); });
    for (int64_t r = 0; r < rows; ++r)
        for (int64_t c = 0; c < kept; ++c)
            relaid[static_cast<size_t>(r * newCount + c)] = std::move(s.items[static_cast<size_t>(r * oldColumns + c)]);
    s.items = std::move(relaid);
    // Bounds are updated last, after the items have their new layout.
    last = resized;
}

const std::vector<Variant>& VarArray::Elements() const { return Read().items; }

std::vector<Variant>& VarArray::MutableElements()
{
    // The caller may replace the whole vector, as VarArrayOf does. It must keep the item count
    // equal to what the bounds give.
    Detach();
    return data_->items;
}

void VarArray::Detach()
{
    // A null pointer gets a fresh empty storage. Storage also held by another array is copied,
    // together with its items, before any write.
    if (!data_)
        data_ = std::make_shared<Storage>();
    else if (data_.use_count() > 1)
        data_ = TranslateAllocationFailure([&] { return std::make_shared<Storage>(*data_); });
}

bool operator==(const VarArray& a, const VarArray& b)
{
    // Arrays sharing storage are equal without a look at their items. Otherwise bounds must match
    // too, so 1..3 and 0..2 holding the same items are not equal.
    if (a.SharesStorageWith(b)) return true;
    if (a.DimCount() != b.DimCount()) return false;
    for (int d = 1; d <= a.DimCount(); ++d)
        if (a.LowBound(d) != b.LowBound(d) || a.HighBound(d) != b.HighBound(d)) return false;
    return a.Elements() == b.Elements();
}

// ---------------------------------------------------------------- Variant

const char* VarTypeName(VarType t)
{
    // These names appear in the conversion and overflow messages; "Unknown" covers a value outside
    // the enum.
    switch (t) {
    case VarType::Empty: return "Empty";
    case VarType::Null: return "Null";
    case VarType::Boolean: return "Boolean";
    case VarType::Integer: return "Integer";
    case VarType::Int64: return "Int64";
    case VarType::Double: return "Double";
    case VarType::Date: return "Date";
    case VarType::String: return "String";
    case VarType::OleStr: return "OleStr";
    case VarType::Dispatch: return "Dispatch";
    case VarType::Array: return "Array Variant";
    }
    return "Unknown";
}

namespace {

constexpr const char* kInteger = "Integer";
constexpr const char* kInt64 = "Int64";
constexpr const char* kDouble = "Double";
constexpr const char* kBoolean = "Boolean";
constexpr const char* kDate = "Date";
constexpr const char* kString = "String";
constexpr const char* kOleStr = "OleStr";
constexpr const char* kDispatch = "Dispatch";

// The platform's Round: to the nearest integer, ties to the even one.
double RoundHalfEven(double x)
{
    double r = std::round(x);
    // Only exact halves are moved to the even neighbour. For example, 2.5 gives 2 * round(1.25) =
    // 2, 3.5 gives 2 * round(1.75) = 4, and -3.5 gives -4.
    if (std::fabs(x - std::trunc(x)) == 0.5) r = 2.0 * std::round(x / 2.0);
    return r;
}

bool RoundToInt64(double x, int64_t& out)
{
    double r = RoundHalfEven(x);
    // 2^63 is exactly representable; anything at or beyond it (and NaN) does not fit.
    if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0)) return false;
    out = static_cast<int64_t>(r);
    return true;
}

enum class TextNumber { Ok, NotANumber, Overflow };

// Text as an integer: decimal or hex first, else a float rounded as Round does.
TextNumber TextToInt64(std::string_view text, int64_t& out)
{
    std::string_view trimmed = TrimView(text);
    // Whole-number text is read without going through a double. Then "2.5" rounds to 2, and "1e30"
    // reports Overflow instead of NotANumber.
    if (TryStrToInt64(trimmed, out)) return TextNumber::Ok;
    double d = 0;
    if (!TryStrToFloat(trimmed, d)) return TextNumber::NotANumber;
    return RoundToInt64(d, out) ? TextNumber::Ok : TextNumber::Overflow;
}

// Integer value of a variant that does not hold an integer; `target` names
// the type the caller asked for in error messages.
int64_t ConvertToInteger(const Variant& v, const char* target)
{
    int64_t out = 0;
    switch (v.Type()) {
    case VarType::Empty: return 0;
    case VarType::Boolean: return v.ToBool() ? -1 : 0;
    case VarType::Double:
    case VarType::Date:
        if (!RoundToInt64(v.ToDouble(), out)) RaiseOverflow(v.Type(), target);
        return out;
    case VarType::String:
    case VarType::OleStr:
        switch (TextToInt64(v.ToString(), out)) {
        case TextNumber::Ok: return out;
        // RaiseOverflow never returns, so control does not fall into the next case.
        case TextNumber::Overflow: RaiseOverflow(v.Type(), target);
        case TextNumber::NotANumber: break;
        }
        break;
    default: break;
    }
    // Reached for Null, Dispatch, Array and any text that is not a number.
    RaiseConvertError(v.Type(), target);
}

}  // namespace

bool Variant::IsNumeric() const
{
    // Date and text never count as numeric, even when they convert.
    switch (Type()) {
    case VarType::Boolean:
    case VarType::Integer:
    case VarType::Int64:
    case VarType::Double: return true;
    default: return false;
    }
}

AnsiString Variant::ToString() const
{
    // Empty and Null both give an empty text. Double and Date use the formats of FloatToStr and
    // DateTimeToStr, and OleStr is narrowed by WideToAnsi.
    switch (Type()) {
    case VarType::Empty:
    case VarType::Null: return {};
    case VarType::Boolean: return std::get<bool>(v_) ? "True" : "False";
    case VarType::Integer: return std::to_string(std::get<int32_t>(v_));
    case VarType::Int64: return std::to_string(std::get<int64_t>(v_));
    case VarType::Double: return FloatToStr(std::get<double>(v_));
    case VarType::Date: return DateTimeToStr(std::get<TDateTime>(v_));
    case VarType::String: return std::get<AnsiString>(v_);
    case VarType::OleStr: return WideToAnsi(std::get<WideString>(v_));
    case VarType::Dispatch:
    case VarType::Array: break;
    }
    RaiseConvertError(Type(), kString);
}

WideString Variant::ToWideString() const
{
    if (Type() == VarType::OleStr) return std::get<WideString>(v_);
    if (Type() == VarType::Dispatch || Type() == VarType::Array) RaiseConvertError(Type(), kOleStr);
    // Every other type goes through ToString and is then widened, so Integer 5 gives the wide text
    // "5".
    return AnsiToWide(ToString());
}

int64_t Variant::ToInt64() const
{
    switch (Type()) {
    case VarType::Integer: return std::get<int32_t>(v_);
    case VarType::Int64: return std::get<int64_t>(v_);
    default: return ConvertToInteger(*this, kInt64);
    }
}

int32_t Variant::ToInt() const
{
    int64_t wide = 0;
    switch (Type()) {
    case VarType::Integer: return std::get<int32_t>(v_);
    case VarType::Int64: wide = std::get<int64_t>(v_); break;
    default: wide = ConvertToInteger(*this, kInteger); break;
    }
    // The message names the variant's own type. For example, Double 3e9 is rounded to Int64 first,
    // then raises "Arithmetic overflow converting variant of type (Double) into type (Integer)".
    if (wide < INT32_MIN || wide > INT32_MAX) RaiseOverflow(Type(), kInteger);
    return static_cast<int32_t>(wide);
}

double Variant::ToDouble() const
{
    switch (Type()) {
    case VarType::Empty: return 0.0;
    case VarType::Boolean: return std::get<bool>(v_) ? -1.0 : 0.0;
    case VarType::Integer: return std::get<int32_t>(v_);
    case VarType::Int64: return static_cast<double>(std::get<int64_t>(v_));
    case VarType::Double: return std::get<double>(v_);
    case VarType::Date: return std::get<TDateTime>(v_).Value;
    case VarType::String:
    case VarType::OleStr: {
        double out = 0;
        // The text is passed as it stands, while ToBool, ToDate and the integer conversions trim
        // it first.
        if (TryStrToFloat(ToString(), out)) return out;
        break;
    }
    case VarType::Null:
    case VarType::Dispatch:
    case VarType::Array: break;
    }
    RaiseConvertError(Type(), kDouble);
}

bool Variant::ToBool() const
{
    switch (Type()) {
    case VarType::Empty: return false;
    case VarType::Boolean: return std::get<bool>(v_);
    case VarType::Integer:
    case VarType::Int64:
    case VarType::Double:
    case VarType::Date: return ToDouble() != 0.0;
    case VarType::String:
    case VarType::OleStr: {
        AnsiString text = ToString();
        std::string_view trimmed = TrimView(text);
        // "True" and "False" match in any ASCII case. Other text counts as a number, so " 0.0 " is
        // false and "yes" raises.
        if (SameTextAscii(trimmed, "True")) return true;
        if (SameTextAscii(trimmed, "False")) return false;
        double number = 0;
        if (TryStrToFloat(trimmed, number)) return number != 0.0;
        break;
    }
    case VarType::Null:
    case VarType::Dispatch:
    case VarType::Array: break;
    }
    RaiseConvertError(Type(), kBoolean);
}

TDateTime Variant::ToDate() const
{
    switch (Type()) {
    case VarType::Empty: return TDateTime(0.0);
    case VarType::Date: return std::get<TDateTime>(v_);
    case VarType::Boolean:
    case VarType::Integer:
    case VarType::Int64:
    // Numbers become the day value itself; Boolean true gives day -1.0.
    case VarType::Double: return TDateTime(ToDouble());
    case VarType::String:
    case VarType::OleStr: {
        TDateTime out;
        if (TryStrToDateTime(TrimView(ToString()), out)) return out;
        break;
    }
    case VarType::Null:
    case VarType::Dispatch:
    case VarType::Array: break;
    }
    RaiseConvertError(Type(), kDate);
}

DispatchPtr Variant::ToDispatch() const
{
    if (Type() == VarType::Dispatch) return std::get<DispatchPtr>(v_);
    // Empty gives a null pointer instead of raising.
    if (Type() == VarType::Empty) return nullptr;
    RaiseConvertError(Type(), kDispatch);
}

FormatArg Variant::ToFormatArg() const
{
    switch (Type()) {
    case VarType::Integer: return FormatArg(static_cast<long long>(std::get<int32_t>(v_)));
    case VarType::Int64: return FormatArg(static_cast<long long>(std::get<int64_t>(v_)));
    case VarType::Double: return FormatArg(std::get<double>(v_));
    // A Date is passed as its raw day number, not as date text.
    case VarType::Date: return FormatArg(std::get<TDateTime>(v_).Value);
    default: return FormatArg(ToString());  // Boolean as its text; Dispatch and arrays raise
    }
}

const AnsiString& Variant::AnsiRef() const
{
    // These references require the exact stored type and never convert; any other type raises
    // kInvalidTypeConversion.
    if (Type() != VarType::String) RaiseVariantError(kInvalidTypeConversion);
    return std::get<AnsiString>(v_);
}

const WideString& Variant::WideRef() const
{
    if (Type() != VarType::OleStr) RaiseVariantError(kInvalidTypeConversion);
    return std::get<WideString>(v_);
}

const VarArray& Variant::ArrayRef() const
{
    if (Type() != VarType::Array) RaiseVariantError(kInvalidTypeConversion);
    return std::get<VarArray>(v_);
}

VarArray& Variant::ArrayRef()
{
    if (Type() != VarType::Array) RaiseVariantError(kInvalidTypeConversion);
    return std::get<VarArray>(v_);
}

// ---------------------------------------------------------------- array helpers

Variant VarArrayOf(std::initializer_list<Variant> values) { return VarArrayOf(std::vector<Variant>(values)); }

Variant VarArrayOf(std::vector<Variant> values)
{
    // Checked before the cast to int. The bounds are 0..n-1, so an empty list gives 0..-1.
    size_t total = CheckedTotal(static_cast<int64_t>(values.size()));
    VarArray array(0, static_cast<int>(total) - 1);
    array.MutableElements() = std::move(values);
    return Variant(std::move(array));
}

Variant VarArrayCreate(int low, int high) { return Variant(VarArray(low, high)); }

Variant VarArrayCreate(VarBound dim1, VarBound dim2) { return Variant(VarArray(dim1, dim2)); }

bool VarIsArray(const Variant& v) { return v.IsArray(); }

int VarArrayDimCount(const Variant& v) { return v.DimCount(); }

int VarArrayLowBound(const Variant& v, int dim)
{
    // Non-arrays raise kNotAnArray. A bad dimension number then raises kIndexOutOfBounds inside
    // VarArray.
    if (!v.IsArray()) RaiseVariantError(kNotAnArray);
    return v.ArrayRef().LowBound(dim);
}

int VarArrayHighBound(const Variant& v, int dim)
{
    if (!v.IsArray()) RaiseVariantError(kNotAnArray);
    return v.ArrayRef().HighBound(dim);
}

void VarArrayRedim(Variant& v, int newHigh)
{
    if (!v.IsArray()) RaiseVariantError(kNotAnArray);
    // Goes through the non-const ArrayRef, so Redim detaches storage shared with other arrays
    // before changing it.
    v.ArrayRef().Redim(newHigh);
}

// ---------------------------------------------------------------- debug text

namespace {

// Backslashes are left alone: in GB text 0x5C is also a trail byte.
void AppendQuoted(std::string& out, std::string_view text)
{
    out += '"';
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        if (c == '"') {
            out += "\\\"";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (u < 0x20 || u == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", u);
            out += buf;
        } else {
            out += c;
        }
    }
    out += '"';
}

// Shortest text that reads back as the same double, independent of the
// process settings; a whole number keeps ".0" so it never reads as an Integer.
std::string DoubleDebugText(double d)
{
    if (std::isnan(d)) return "NaN";
    if (std::isinf(d)) return d > 0 ? "+Inf" : "-Inf";
    char buf[64];
    // Without a format, to_chars gives the shortest text that reads back as the same double. For
    // example, 2.0 gives "2", which becomes "2.0", while "1e+20" is kept as it is.
    auto res = std::to_chars(buf, buf + sizeof buf, d);
    std::string text(buf, res.ptr);
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

std::string DateDebugText(TDateTime d)
{
    // Years 100..9999; anything else (or not finite) shows the raw day number.
    if (!(d.Value >= -657434.0 && d.Value < 2958466.0)) return "Date(" + DoubleDebugText(d.Value) + ")";
    DateParts date = DecodeDate(d);
    TimeParts time = DecodeTime(d);
    char buf[64];
    std::snprintf(buf, sizeof buf, "Date(%04d-%02d-%02d %02d:%02d:%02d.%03d)", date.Year, date.Month, date.Day,
                  time.Hour, time.Minute, time.Second, time.Millisecond);
    return buf;
}

void AppendDebugText(std::string& out, const Variant& v);

void AppendArrayDebugText(std::string& out, const VarArray& a)
{
    const auto& items = a.Elements();
    out += '[';
    if (a.DimCount() == 1) {
        // One dimension shows its bounds only when they do not start at 0. For example, bounds
        // 0..1 give [1, "a"] and bounds 1..2 give [1..2: 1, "a"].
        if (a.LowBound(1) != 0) out += std::to_string(a.LowBound(1)) + ".." + std::to_string(a.HighBound(1)) + ": ";
        for (size_t k = 0; k < items.size(); ++k) {
            if (k > 0) out += ", ";
            AppendDebugText(out, items[k]);
        }
    } else {
        // Two dimensions always show their bounds and separate rows with ';',
        // so they never look like an array of arrays.
        out += std::to_string(a.LowBound(1)) + ".." + std::to_string(a.HighBound(1)) + ", " +
               std::to_string(a.LowBound(2)) + ".." + std::to_string(a.HighBound(2)) + ":";
        // Example: bounds 0..1 by 0..1 holding 1, 2, 3, 4 give "[0..1, 0..1: 1, 2; 3, 4]".
        size_t columns = static_cast<size_t>(a.HighBound(2) - a.LowBound(2) + 1);
        size_t rows = static_cast<size_t>(a.HighBound(1) - a.LowBound(1) + 1);
        for (size_t r = 0; r < rows; ++r) {
            out += r > 0 ? "; " : " ";
            for (size_t c = 0; c < columns; ++c) {
                if (c > 0) out += ", ";
                AppendDebugText(out, items[r * columns + c]);
            }
        }
    }
    out += ']';
}

void AppendDebugText(std::string& out, const Variant& v)
{
    // Every type shows differently. Integer 5 gives 5, Int64 gives Int64(5), Double gives 5.0,
    // String gives "5", and OleStr gives W"5".
    switch (v.Type()) {
    case VarType::Empty: out += "Empty"; return;
    case VarType::Null: out += "Null"; return;
    case VarType::Boolean: out += v.ToBool() ? "True" : "False"; return;
    case VarType::Integer: out += std::to_string(v.ToInt()); return;
    case VarType::Int64: out += "Int64(" + std::to_string(v.ToInt64()) + ")"; return;
    case VarType::Double: out += DoubleDebugText(v.ToDouble()); return;
    case VarType::Date: out += DateDebugText(v.ToDate()); return;
    case VarType::String: AppendQuoted(out, v.AnsiRef()); return;
    case VarType::OleStr: out += 'W'; AppendQuoted(out, WideToAnsi(v.WideRef())); return;
    case VarType::Dispatch: {
        DispatchPtr p = v.ToDispatch();
        char buf[48];
        std::snprintf(buf, sizeof buf, "Dispatch(%p)", static_cast<const void*>(p.get()));
        // A Dispatch variant holding no object shows as Dispatch(nil).
        out += p ? buf : "Dispatch(nil)";
        return;
    }
    case VarType::Array: AppendArrayDebugText(out, v.ArrayRef()); return;
    }
}

}  // namespace

std::string VarDebugText(const Variant& v)
{
    std::string out;
    AppendDebugText(out, v);
    return out;
}

}  // namespace qvn
