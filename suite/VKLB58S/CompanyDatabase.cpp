/*
 * Looks up a company database's connection string by name in the server's configuration file and
 * trims it. It raises an exception when the name is empty or no connection is configured for it.
 */
#include "CompanyDatabase.h"

#include "config/ZentorIni.h"
#include "platform/AsciiText.h"
#include "platform/Exceptions.h"
#include "platform/IniFile.h"

namespace qvn::payable {

std::string CompanyConnectionString(const std::string& companyDB)
{
    if (companyDB.empty()) throw Exception("Payable job: no company database");
    const TZentorIniS config;
    const std::string connection =
        TrimText(TIniFile(config.IniFileName()).ReadString(kCompanyDatabasesSection, companyDB, ""));
    // A missing key and a blank or all-space value both end up empty here.
    if (connection.empty())
        throw Exception("Payable job: the server configuration names no connection for company database " + companyDB);
    return connection;
}

}  // namespace qvn::payable
