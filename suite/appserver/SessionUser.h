#pragma once
// The user a connection logged in as: every call on that connection acts for
// this user in this company and no other.

#include <string>

#include "db/Database.h"

namespace qvn {

struct WireLogin;

struct TSessionUser {
    std::string Company;    // company code
    std::string CompanyDB;  // the company's database
    std::string User;
    // May read what concerns the whole installation: the suite's connection
    // strings, every company's notice receivers (ADMMA.MA006 = 'Y').
    bool Administrator = false;
};

// Checks the login against the user table (password hash, the user's
// companies). Raises Exception with one message for every refusal, so a
// caller cannot tell a wrong password from an unknown user.
TSessionUser LogIn(TDatabase& db, const WireLogin& login);

}  // namespace qvn
