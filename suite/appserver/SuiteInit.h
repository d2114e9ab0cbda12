#pragma once
// Setting up an installation's suite database and the server configuration
// entry of its sample company database, in one call: what `qvserver init`
// does, for any program that sets up an installation. In a one-file
// installation the company database is the suite database itself, so the
// entry names the same connection string.

#include <string>
#include <vector>

#include "CompanyDatabaseEntry.h"
#include "SuiteSteps.h"

namespace qvn {

struct TSuiteInitOutcome {
    std::vector<TSuiteStepOutcome> Steps;
    // The connection string written for the company database (an SQLite
    // path made absolute: the workers run elsewhere).
    std::string CompanyConnection;
    TCompanyEntryChange CompanyEntry = TCompanyEntryChange::AlreadyThere;

    bool ChangedNothing() const;
};

// Creates the database file when it is missing, runs the schema and seed
// steps, and records the company database in serverConfigFile (ZentorS.ini).
TSuiteInitOutcome InitSuite(const std::string& connectionString, const std::string& serverConfigFile,
                            const TSeedOptions& seed);

// The connection string with an SQLite file's relative path made absolute
// from the current folder; anything else as it is.
std::string AbsoluteConnectionString(const std::string& connectionString);

// One line per change, or one line saying that nothing changed (the
// connection string is never printed: it may hold a password).
std::vector<std::string> DescribeInit(const TSuiteInitOutcome& outcome, const TSeedOptions& seed,
                                      const std::string& serverConfigFile);

}  // namespace qvn
