#pragma once
#ifndef QVN_BASIC_EDITION
// The template of a message-center definition (MD007), and the notice it asks
// for. Three parts separated by "||":
//
//   1. <MD007><Receiver><R1 .../>...</Receiver><Title Value="..."/></MD007>
//   2. the notice text; every "[**********]" placeholder is dropped
//   3. a remark, as it is
//
// The receivers become the notice's receivers XML: the Receiver element
// renamed Root in the document (so nothing inside it is touched) behind the
// declaration the receivers XML carries.
//
// The parts are split on the Unicode text: "|" may be the second byte of a
// GBK character, so splitting the 8-bit text could cut a character in two.

#include <optional>

#include "platform/Exceptions.h"
#include "platform/Strings.h"

namespace qvn {

// A template that names no receivers or no title, or whose first part is not XML.
QVN_DECLARE_EXCEPTION(ENoticeTemplateError, Exception)

// What a notice says (process code page).
struct TNoticeContent {
    AnsiString Receivers;  // declaration + <Root>...</Root>
    AnsiString Title;
    AnsiString Text;
    AnsiString Remark;
    friend bool operator==(const TNoticeContent&, const TNoticeContent&) = default;
};

// Nothing for a blank template (no notice is wanted); ENoticeTemplateError
// naming the fault for a template that cannot make a notice.
std::optional<TNoticeContent> ReadNoticeTemplate(const AnsiString& md007);

}  // namespace qvn

#endif  // QVN_BASIC_EDITION
