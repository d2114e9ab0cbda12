#pragma once
#ifndef QVN_BASIC_EDITION
// The receivers XML: the users a completion notice goes to, as the run
// options keep it and send it with the job.
//
//   <?xml version="1.0" encoding="GB2312"?><Root><R1 ID=".." Name=".." Mob=".."
//   Mail=".." Type="1" Msg="YNN"/><R2 .../></Root>
//
// or the single letter "N" when there is nobody to notify. Texts are in the
// process code page and the declaration names it: GB2312 (read as code page
// 936, the GBK text the system's writers put under it), Big5 under code page
// 950.
//
// Receivers are numbered R1, R2, ... without gaps, and every R<digits>
// element is read back in document order, whatever its number: a receiver
// after a gap in someone else's numbering is not lost.

#include <string>
#include <vector>

#include "platform/Strings.h"

namespace qvn {

struct Receiver {
    AnsiString Id;
    AnsiString Name;
    AnsiString Mob;   // mobile number
    AnsiString Mail;  // mail address
    AnsiString Type;  // receiver kind: "1" system user, "5" portal user; empty for none
    AnsiString Msg;   // system message, short message, mail: one "Y" or "N" each; empty when absent
    friend bool operator==(const Receiver&, const Receiver&) = default;
};

// The receivers of the text, in document order; none when it is not XML
// (such as "N") or has no root element.
std::vector<Receiver> ReadReceiversXml(const AnsiString& xml);

// The receivers that have an ID; Mob, Mail and Type only when not empty.
// "N" when no receiver has an ID.
AnsiString WriteReceiversXml(const std::vector<Receiver>& receivers);

// The encoding the declaration names for the process code page.
std::string ReceiversXmlEncoding();

}  // namespace qvn

#endif  // QVN_BASIC_EDITION
