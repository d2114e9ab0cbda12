#pragma once
// Passwords are kept as salted, deliberately slow hashes (Argon2id through
// libsodium): the stored text carries its own salt and cost, so a password is
// checked with the cost it was hashed with, and a stolen user table does not
// give the passwords back cheaply.

#include <string>
#include <string_view>

namespace qvn {

enum class THashCost {
    Interactive,  // for real users: about a tenth of a second and 64 MiB per check
    Minimal,      // throw-away databases of tests and benchmarks only
};

// Raises Exception when the hash cannot be made (out of memory).
std::string HashPassword(std::string_view password, THashCost cost = THashCost::Interactive);

// False for a wrong password and for a stored text that is no such hash.
bool PasswordMatches(std::string_view storedHash, std::string_view password);

}  // namespace qvn
