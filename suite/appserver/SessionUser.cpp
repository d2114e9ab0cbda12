#include "SessionUser.h"

#include "PasswordHash.h"
#include "platform/Exceptions.h"
#include "remote/WireMessages.h"

namespace qvn {

TSessionUser LogIn(TDatabase& db, const WireLogin& login)
{
    if (!login.Given()) throw Exception("This application server serves logged-in users only: give a user and password");
    TRowSet rows = db.Query("SELECT ADMMA.MA003 AS HASH, ADMMC.MC003 AS COMPANYDB FROM ADMMA "
                            "JOIN ADMMU ON ADMMU.MU001 = ADMMA.MA001 "
                            "JOIN ADMMC ON ADMMC.MC001 = ADMMU.MU002 "
                            "WHERE ADMMA.MA001 = :USER AND ADMMC.MC001 = :COMPANY",
                            {{"USER", Variant(login.User)}, {"COMPANY", Variant(login.Company)}});
    rows.First();
    if (rows.Eof() || !PasswordMatches(rows.FieldAsString("HASH"), login.Password))
        throw Exception("Login refused: wrong user, password or company");
    return TSessionUser{login.Company, rows.FieldAsString("COMPANYDB"), login.User};
}

}  // namespace qvn
