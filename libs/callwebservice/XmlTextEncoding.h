#pragma once
// Moving an XML text between encodings: the decoding of an answer's bytes
// (byte-order mark, declaration, then what the transport said, else UTF-8)
// and the rewriting of its declaration to name the encoding it is sent or
// stored in.

#include <optional>
#include <string>
#include <string_view>

#include "platform/Strings.h"

namespace qvn::webservice {

// The text the bytes hold; nothing when they are not valid in their encoding.
// transportCharset is the charset the HTTP answer named ("" when none).
std::optional<WideString> DecodeXmlBytes(std::string_view bytes, std::string_view transportCharset);

// The text with its declaration's encoding set to encodingName: replaced
// when the declaration names one, added when it does not; a text without
// declaration that starts with an element gets one. Other texts are unchanged.
std::string WithDeclaredEncoding(std::string_view text, std::string_view encodingName);

// Unicode text in the code page; characters it lacks become character references.
std::string ToCodePageWithReferences(const WideString& text, int codePage);

}  // namespace qvn::webservice
