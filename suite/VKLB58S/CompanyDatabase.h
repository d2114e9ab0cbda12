#pragma once
// Where a company database is: the job names it (CompanyDB), the server's
// configuration (ZentorS.ini, section [Company Databases], key = the name)
// holds its connection string. See docs/server-program.md.

#include <string>

namespace qvn::payable {

inline constexpr const char* kCompanyDatabasesSection = "Company Databases";

// Raises qvn::Exception when the configuration names no connection for it.
std::string CompanyConnectionString(const std::string& companyDB);

}  // namespace qvn::payable
