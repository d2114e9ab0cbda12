// The utility library's text, date and rule functions on texts and variant
// descriptors as servers and callers hand them over. The input names the
// function on its first line and gives one argument a line; variants are
// written as VariantText.h describes, separators as "#3" for character 3.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "InputLines.h"
#include "Utf8.h"
#include "VariantText.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "util/DateText.h"
#include "util/DynamicDates.h"
#include "util/Fields.h"
#include "util/PeriodDate.h"
#include "util/TextUtils.h"

using namespace qvn;
using fuzz::InputLines;

namespace {

// Each argument helper consumes exactly one line, so the order of these calls inside a lambda
// fixes which input line feeds which argument.
std::string Text(InputLines& in) { return std::string(in.Line()); }
// Only the first variant written on the line counts; anything after it on that line is ignored.
Variant VariantArg(InputLines& in) { return fuzz::VariantFromText(in.Line()); }

TDateTime DateArg(InputLines& in)
{
    double days = 0;
    // Whether the line parses is not checked, so every date line yields a date and reading always
    // moves on to the next line.
    TryStrToFloat(in.Line(), days);
    return TDateTime(days);
}

using Call = std::function<void(InputLines&)>;

// The table is built once, on first use, and is keyed by the name on the first input line; its
// string_view keys point at literals that live as long as the program.
const std::map<std::string_view, Call>& Calls()
{
    static const std::map<std::string_view, Call> calls = {
        {"ReplaceAll", [](InputLines& in) {
             // Declarators are initialized in order, so the old text comes from the first line and
             // the new text from the second.
             const std::string oldText = Text(in), newText = Text(in);
             const bool trim = in.Int() != 0;
             // The rest of the input, line breaks included, is the text to work on.
             ReplaceAll(in.Rest(), oldText, newText, trim);
         }},
        {"PackVarArrayText", [](InputLines& in) {
             const WideString name = WideString::FromUtf8(fuzz::MakeValidUtf8(in.Line()));
             const Variant items = VariantArg(in);
             // Malformed items give a neutral text; the function raises nothing.
             try {
                 PackVarArrayText(name, items);
             } catch (const Exception& e) {
                 fprintf(stderr, "PackVarArrayText raised %s: %s\n", e.ClassName(), e.what());
                 abort();
             }
         }},
        {"Fields", [](InputLines& in) {
             // A separator line, written as "#3" for character 3.
             const std::string sep = in.Separator();
             const int n = in.Int();
             // An owned copy of the rest, so that each field function gets its own string.
             std::string text(in.Rest());
             GetField(text, sep, n);
             CountFields(text, sep);
             std::string head;
             CutField(text, sep, head);
         }},
        {"Variants", [](InputLines& in) {
             // The first line is read into a and the second into b, in declaration order.
             const Variant a = VariantArg(in), b = VariantArg(in);
             VarIsBlank(a);
             VarIif(VarIsBlank(b), a, b);
         }},
        {"Texts", [](InputLines& in) {
             const std::string_view text = in.Rest();
             StrToFloatDefault(text, 0.0);
             IsLoopbackAddress(text);
             DialogButtonCaption(text);
         }},
        {"FormatDateText", [](InputLines& in) {
             const int kind = in.Int();
             // The lines are kind, separator and date, in that order; the same date goes to all
             // three functions.
             const std::string sep = Text(in);
             const TDateTime date = DateArg(in);
             FormatDateText(kind, sep, date);
             FormatYearMonthText(kind, sep, date);
             DateToYmd8(date);
         }},
        {"ParseDateText", [](InputLines& in) {
             const int kind = in.Int();
             const std::string sep = Text(in);
             ParseDateText(std::string(in.Rest()), kind, sep);
         }},
        {"Ymd8", [](InputLines& in) {
             const std::string text = Text(in);
             if (IsValidYmd8(text)) Ymd8ToDate(text);
             // The year is read into its own variable first, because function arguments have no
             // fixed evaluation order and DaysInMonth(in.Int(), in.Int()) could take the month
             // line as the year.
             const int year = in.Int();
             DaysInMonth(year, in.Int());
         }},
        {"DateAddText", [](InputLines& in) {
             const Variant value = VariantArg(in);
             const std::string unit = Text(in);
             DateAddText(value, unit, in.Int());
         }},
        {"ShiftDynamicDate", [](InputLines& in) {
             // Five lines in declaration order: base, amount, month flag, days and edge.
             const std::string base = Text(in), amount = Text(in), monthFlag = Text(in), days = Text(in), edge = Text(in);
             ShiftDynamicDate(base, amount, monthFlag, days, edge);
             WeekEdgeDate(base, amount, edge);
         }},
        {"ApplyDynamicDates", [](InputLines& in) {
             const std::string base = Text(in);
             // The rest of the input is taken as one variant, so an array may be written there.
             ApplyDynamicDates(fuzz::VariantFromText(in.Rest()), base);
         }},
        {"NextPeriodDate", [](InputLines& in) {
             const std::string start = Text(in);
             NextPeriodDate(start, fuzz::VariantFromText(in.Rest()));
         }},
    };
    return calls;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Sets QVN_ACP to 936 once, before any input runs, so every run starts from the same setting.
    setenv("QVN_ACP", "936", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InputLines in(data, size);
    // An unknown name returns at once, so the input's remaining lines are never read.
    const auto call = Calls().find(in.Line());
    if (call == Calls().end()) return 0;
    try {
        call->second(in);
    } catch (const Exception&) {
        // EConvertError, EVariantError and the like are these functions' documented errors.
    }
    return 0;
}
