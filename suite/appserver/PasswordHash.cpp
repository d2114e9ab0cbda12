#include "PasswordHash.h"

#include <sodium.h>

#include "platform/Exceptions.h"

namespace qvn {

namespace {

void EnsureSodium()
{
    // Safe to call from several threads and more than once.
    if (sodium_init() < 0) throw Exception("The password library cannot be initialised");
}

}  // namespace

std::string HashPassword(std::string_view password, THashCost cost)
{
    EnsureSodium();
    const bool minimal = cost == THashCost::Minimal;
    const unsigned long long ops = minimal ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const size_t memory = minimal ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, password.data(), password.size(), ops, memory) != 0)
        throw Exception("A password cannot be hashed: not enough memory");
    return hash;
}

bool PasswordMatches(std::string_view storedHash, std::string_view password)
{
    EnsureSodium();
    // The library reads a terminated text of at most STRBYTES.
    if (storedHash.empty() || storedHash.size() >= crypto_pwhash_STRBYTES) return false;
    const std::string stored(storedHash);
    return crypto_pwhash_str_verify(stored.c_str(), password.data(), password.size()) == 0;
}

}  // namespace qvn
