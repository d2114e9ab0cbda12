#pragma once
#ifndef QVN_BASIC_EDITION
// The request that asks the portal's web service for its user directory.

#include <string>
#include <string_view>

#include "platform/Strings.h"

namespace qvn {

inline constexpr char kPortalUsersMethod[] = "PORTAL.getAllUser";

// The locale the portal expects for a system code page: "936" zh_CN, "950" zh_TW, else ch_US.
std::string PortalLocale(std::string_view systemCodePage);

// The request text for the logged-in user and company. The values are
// escaped as attribute values: ordinary ones come out byte for byte, a quote
// or an ampersand can neither break the request nor add to it.
AnsiString PortalUsersRequest(const AnsiString& user, const AnsiString& organization, std::string_view locale);

// The text as the value of a double-quoted attribute.
AnsiString EscapeXmlAttribute(std::string_view text);

}  // namespace qvn

#endif  // QVN_BASIC_EDITION
