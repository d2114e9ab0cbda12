/*
 * Sets up an installation in a fixed order. The connection string is made absolute, the database
 * file is made owner-only and opened, and it is created when missing. The schema steps run, then
 * the seed steps, and last the company entry is recorded in the server configuration. DescribeInit
 * turns the outcome into printable lines.
 */
#include "SuiteInit.h"

#include <filesystem>

#include "OwnerOnlyFiles.h"
#include "db/Database.h"

namespace qvn {

// An entry kept for another connection counts as no change; only an added entry, or a step with
// changes, does.
bool TSuiteInitOutcome::ChangedNothing() const
{
    for (const TSuiteStepOutcome& step : Steps)
        if (step.Changes != 0) return false;
    return CompanyEntry != TCompanyEntryChange::Added;
}

std::string AbsoluteConnectionString(const std::string& connectionString)
{
    const TConnectionTarget target = ParseConnectionString(connectionString);
    // Only a plain relative SQLite path is rewritten. A Location of "data/suite.db" with current
    // folder /srv/qv gives "sqlite:/srv/qv/data/suite.db", and lexically_normal folds any "." or
    // ".." parts.
    if (target.Kind != TDbKind::SQLite || target.Location.rfind("file:", 0) == 0 ||
        std::filesystem::path(target.Location).is_absolute())
        return connectionString;
    return "sqlite:" + (std::filesystem::current_path() / target.Location).lexically_normal().string();
}

TSuiteInitOutcome InitSuite(const std::string& connectionString, const std::string& serverConfigFile,
                            const TSeedOptions& seed)
{
    TSuiteInitOutcome outcome;
    outcome.CompanyConnection = AbsoluteConnectionString(connectionString);
    MakeDatabaseFileOwnerOnly(outcome.CompanyConnection);
    auto db = OpenDatabase(outcome.CompanyConnection, TOpenMode::CreateIfMissing);
    outcome.Steps = RunSuiteSteps(*db, SuiteSchemaSteps());
    // The seed outcomes are appended after the schema outcomes, keeping the order the steps ran
    // in.
    for (TSuiteStepOutcome& step : RunSuiteSteps(*db, SuiteSeedSteps(seed))) outcome.Steps.push_back(std::move(step));
    // The company entry names the same absolute connection string the database was opened with.
    outcome.CompanyEntry = RecordCompanyDatabase(serverConfigFile, seed.CompanyDB, outcome.CompanyConnection);
    return outcome;
}

std::vector<std::string> DescribeInit(const TSuiteInitOutcome& outcome, const TSeedOptions& seed,
                                      const std::string& serverConfigFile)
{
    std::vector<std::string> lines;
    for (const TSuiteStepOutcome& step : outcome.Steps)
        if (step.Changes != 0) lines.push_back(step.Name + ": " + std::to_string(step.Changes) + " added or changed");
    // Only an added entry or one kept for another connection gets a line; the closing line is
    // always added.
    switch (outcome.CompanyEntry) {
    case TCompanyEntryChange::Added:
        lines.push_back("company database " + seed.CompanyDB + " recorded in " + serverConfigFile);
        break;
    case TCompanyEntryChange::KeptOther:
        lines.push_back("company database " + seed.CompanyDB + " keeps the other connection " + serverConfigFile +
                        " names for it");
        break;
    case TCompanyEntryChange::AlreadyThere: break;
    }
    if (outcome.ChangedNothing())
        lines.push_back("suite database already set up: nothing changed");
    else
        lines.push_back("suite database ready: company " + seed.CompanyCode + ", user " + seed.User);
    return lines;
}

}  // namespace qvn
