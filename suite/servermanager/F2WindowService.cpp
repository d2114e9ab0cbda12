/*
 * Serves Com_Window calls from the forms. F2GetData reads the form's 19-element lookup request,
 * asks the application server for the table's lookup rows, shows them in the lookup window and
 * answers what the user picked. ShowInputDay shows the date picker at the request's date. A
 * malformed request raises EOleError naming the expected shape.
 */
#include "F2WindowService.h"

#include <exception>
#include <vector>

#include "InputDayWindow.h"
#include "LookupWindow.h"
#include "platform/AsciiText.h"
#include "platform/Exceptions.h"

namespace qvn {
namespace {

constexpr const char* kRequestShape = "a lookup request of 19 elements (0..18)";
constexpr const char* kDayShape = "[ROC flag, date \"yyyymmdd\", company database]";

// Texts of the request: scalars only; an array or object where a text
// belongs refuses the request.
AnsiString TextAt(const Variant& request, int index, const char* shape)
{
    // The index counts from the array's low bound, so a request built from 1 has its first element
    // at 1.
    const Variant& value = request[request.LowBound() + index];
    if (value.IsArray()) throw EOleError(std::string("F2GetData: expects ") + shape);
    return value.IsEmpty() || value.IsNull() ? AnsiString() : value.ToString();
}

// The asking form's window: a number, anything else is no window.
HWND OwnerWindowAt(const Variant& request, int index)
{
    const Variant& value = request[request.LowBound() + index];
    if (value.IsArray() || value.IsEmpty() || value.IsNull()) return 0;
    try {
        const int64_t handle = value.ToInt64();
        // Zero or a negative number gives no owner, so the window opens over the active form
        // instead.
        return handle > 0 ? static_cast<HWND>(handle) : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

std::vector<Variant> RowsOf(const Variant& answer)
{
    // Anything other than a one-dimensional array gives no rows, so the window opens empty instead
    // of failing.
    if (!answer.IsArray() || answer.DimCount() != 1) return {};
    return answer.ArrayRef().Elements();
}

}  // namespace

TLookupRequest ReadLookupRequest(const Variant& request)
{
    // High minus low must be 18, so any low bound is accepted as long as there are exactly 19
    // elements.
    if (!request.IsArray() || request.DimCount() != 1 || request.HighBound() - request.LowBound() != 18)
        throw EOleError(std::string("F2GetData: expects ") + kRequestShape);
    try {
        TLookupRequest r;
        r.Table = TrimText(TextAt(request, 0, kRequestShape));
        r.KeyKind = TrimText(TextAt(request, 1, kRequestShape));
        r.Multi = request[request.LowBound() + 3].ToBool();
        r.CurrentText = TextAt(request, 4, kRequestShape);
        r.CompanyDB = TextAt(request, 6, kRequestShape);
        r.Owner = OwnerWindowAt(request, 7);
        r.DataLimit = TextAt(request, 14, kRequestShape);
        return r;
    } catch (const EOleError&) {
        throw;
    } catch (const Exception&) {  // a flag that is no Boolean, a text that is no text
        throw EOleError(std::string("F2GetData: expects ") + kRequestShape);
    }
}

Variant TF2WindowService::Invoke(std::string_view member, CallKind kind, std::span<Variant> args)
{
    if (kind == CallKind::Method) {
        if (SameTextAscii(member, "F2GetData")) return F2GetData(args);
        if (SameTextAscii(member, "ShowInputDay")) return ShowInputDay(args);
        if (SameTextAscii(member, "GetPhrase")) {
            ExpectCount(member, args, 3, "user, company database and window handle");
            return Variant(AnsiString());
        }
    }
    RaiseUnknownMember(member);
}

Variant TF2WindowService::F2GetData(std::span<Variant> args)
{
    ExpectCount("F2GetData", args, 1, kRequestShape);
    const TLookupRequest request = ReadLookupRequest(args[0]);
    // Only the table, the key kind and the company database go to the server's GetLookupRows.
    Variant lookup[] = {Variant(request.Table), Variant(request.KeyKind), Variant(request.CompanyDB)};
    const Variant rows = Link().Call("GetLookupRows", lookup);
    TLookupWindowRequest window;
    // qvserver has applied the logged-in user's restriction from its own tables; the one the form
    // sends along is not taken on trust.
    window.Rows = RowsOf(rows);
    window.Multi = request.Multi;
    window.CurrentText = request.CurrentText;
    window.Owner = request.Owner;
    // Read through the shared pointer at each call, so a CodePage put on the manager after this
    // service was made still applies.
    window.CodePage = *codePage_;
    return ShowLookupWindow(window);
}

Variant TF2WindowService::ShowInputDay(std::span<Variant> args)
{
    ExpectCount("ShowInputDay", args, 1, kDayShape);
    const Variant& request = args[0];
    // At least two elements are needed because the date is the second one; the company database is
    // not read here.
    if (!request.IsArray() || request.DimCount() != 1 || request.HighBound() - request.LowBound() < 1)
        Refuse("ShowInputDay", kDayShape);
    const Variant& initial = request[request.LowBound() + 1];
    std::string date;
    try {
        if (!initial.IsArray()) date = initial.ToString();
    } catch (const std::exception&) {
        date.clear();  // the picker starts at today
    }
    return Variant(ShowInputDayWindow(date));
}

}  // namespace qvn
