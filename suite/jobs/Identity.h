#pragma once
// The one rule by which a user ID or a company code names a user or a
// company: exactly as the suite database stores it and the user logged in
// with it. The tables key users and companies byte for byte, so any looser
// compare (ignoring case or blanks) would let "admin" act for "ADMIN", a
// separate account.

#include <string_view>

namespace qvn {

inline bool SameIdentity(std::string_view a, std::string_view b) { return a == b; }

}  // namespace qvn
