#include "SessionUser.h"

#include "PasswordHash.h"
#include "platform/Exceptions.h"
#include "remote/WireMessages.h"

namespace qvn {

namespace {

// The hash of a random password nobody knows, at the cost real users get: a
// login of an unknown user checks against it, so it takes as long as a wrong
// password and the time of a refusal does not tell which users exist.
constexpr const char* kNobodysHash =
    "$argon2id$v=19$m=65536,t=2,p=1$MMlWWgDXqMVuKhAymYw3cQ$WwPmQVwHa8nD+mYa3Oi/5XiXAKDPgx/1FVFqdTfmn6Y";

}  // namespace

TSessionUser LogIn(TDatabase& db, const WireLogin& login)
{
    if (!login.Given()) throw Exception("This application server serves logged-in users only: give a user and password");
    TRowSet rows = db.Query("SELECT ADMMA.MA003 AS HASH, ADMMA.MA006 AS ADMINISTRATOR, ADMMC.MC003 AS COMPANYDB FROM ADMMA "
                            "JOIN ADMMU ON ADMMU.MU001 = ADMMA.MA001 "
                            "JOIN ADMMC ON ADMMC.MC001 = ADMMU.MU002 "
                            "WHERE ADMMA.MA001 = :USER AND ADMMC.MC001 = :COMPANY",
                            {{"USER", Variant(login.User)}, {"COMPANY", Variant(login.Company)}});
    rows.First();
    const bool known = !rows.Eof();
    const bool matches = PasswordMatches(known ? rows.FieldAsString("HASH") : kNobodysHash, login.Password);
    if (!known || !matches) throw Exception("Login refused: wrong user, password or company");
    return TSessionUser{login.Company, rows.FieldAsString("COMPANYDB"), login.User,
                        rows.FieldAsString("ADMINISTRATOR") == "Y"};
}

}  // namespace qvn
