#pragma once
// The server configuration's entry that tells where a company database is
// (ZentorS.ini, section [Company Databases], key = the company database's
// name, value = its connection string). Server programs read it where their
// job runs; the result-database counter answers it for the caller's company
// database. See docs/server-program.md.

#include <string>

namespace qvn {

enum class TCompanyEntryChange {
    Added,         // the entry was written
    AlreadyThere,  // the same connection string was there: nothing changed
    KeptOther,     // another connection string was there and is kept
};

// Writes the entry unless the file has one for that name; keeps every other
// line of the file as it is, and creates the file (and no folder) when
// missing. Raises qvn::Exception for a name or connection string that an INI
// line cannot hold, and when the file cannot be written.
TCompanyEntryChange RecordCompanyDatabase(const std::string& configFile, const std::string& companyDB,
                                          const std::string& connectionString);

// The connection string of the entry; "" when there is none.
std::string CompanyDatabaseConnection(const std::string& configFile, const std::string& companyDB);

}  // namespace qvn
