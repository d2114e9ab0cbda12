#pragma once

#include <string>

#include "platform/CodePage.h"

namespace qvn {

// The encoding every writer of a receivers XML declares (the default
// receiver, the receivers dialog, the notice template): "Big5" under code
// page 950, whose bytes the texts then are; "GB2312" under any other, as the
// server has always read it (936 and 437 alike). Both editions write it.
inline std::string ReceiversXmlEncoding() { return ProcessCodePage() == CP_BIG5 ? "Big5" : "GB2312"; }

}  // namespace qvn

#ifndef QVN_BASIC_EDITION
// The receivers XML: the users a completion notice goes to, as the run
// options keep it and send it with the job.
//
//   <?xml version="1.0" encoding="GB2312"?><Root><R1 ID=".." Name=".." Mob=".."
//   Mail=".." Type="1" Msg="YNN"/><R2 .../></Root>
//
// or the single letter "N" when there is nobody to notify. Texts are in the
// process code page; the declaration is ReceiversXmlEncoding(). Reading
// decodes the bytes by the process code page whatever the declaration says.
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

}  // namespace qvn

#endif  // QVN_BASIC_EDITION
