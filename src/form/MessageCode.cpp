#include "form/MessageCode.h"

#include <vector>

#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "util/Fields.h"

namespace qvn {
namespace {

// An argument that has no text (an array, an object) is left out of the fallback.
std::string ArgText(const Variant& v)
{
    try {
        return v.ToString();
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace

TMessageCode ParseMessageCode(std::string_view text)
{
    TMessageCode m;
    std::string rest(text);
    CutField(rest, ";", m.Type);
    CutField(rest, ";", m.Code);
    int number = 0;
    m.Show = TryStrToInt(m.Code, number) && number > 0;
    if (!m.Show && !m.Code.empty() && m.Code.front() == '-') m.Code.erase(0, 1);
    for (int i = 0; i < kMessageArgSlots - 1 && !rest.empty(); ++i) CutField(rest, ";", m.Args[static_cast<size_t>(i)]);
    m.Args[kMessageArgSlots - 1] = std::move(rest);
    return m;
}

TMsgDlgType MessageDialogKind(std::string_view type)
{
    if (type == "C" || type == "D" || type == "W") return mtWarning;
    if (type == "E") return mtError;
    if (type == "I") return mtInformation;
    if (type == "Q") return mtConfirmation;
    return mtCustom;
}

TMsgDlgButtons MessageDialogButtons(std::string_view type)
{
    if (type == "C" || type == "W" || type == "Q") return mbOKCancel;
    if (type == "D") return mbYesNoCancel;
    return TMsgDlgButtons{mbOK};
}

std::string FormatMessageText(const std::string& templ, std::span<const Variant> args)
{
    try {
        std::vector<FormatArg> formatArgs;
        formatArgs.reserve(args.size());
        for (const Variant& a : args) formatArgs.push_back(a.ToFormatArg());
        return Format(templ, formatArgs);
    } catch (const std::exception&) {
        std::string text = templ + "\r";
        for (const Variant& a : args) text += ArgText(a) + ";";
        return text;
    }
}

}  // namespace qvn
