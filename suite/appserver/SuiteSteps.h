#pragma once
// Setting up a suite database is a list of named steps: the schema of each
// piece (system tables, job tables, payable tables) and then its seed. Each
// piece contributes its own steps; the list runs in order, and every step may
// run again on a database that has already been set up: it then changes
// nothing and says so (it answers the number of rows or tables it added or
// changed).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "PasswordHash.h"
#include "SchemeStore.h"
#include "db/Database.h"

namespace qvn {

struct TSuiteStep {
    std::string Name;
    // The number of rows or tables the step added or changed.
    std::function<int64_t(TDatabase&)> Run;
};

struct TSuiteStepOutcome {
    std::string Name;
    int64_t Changes = 0;
};

// The sample company and its first user.
struct TSeedOptions {
    std::string CompanyCode = "QVN";
    std::string CompanyDB = "QVNDEMO";
    std::string User = "ADMIN";
    std::string Password;  // required: no user is created with a known password
    THashCost Cost = THashCost::Interactive;
};

// The condition scheme of the payable job the seed gives the sample user:
// every payable object recomputed from the first open month of the sample.
inline constexpr const char* kSampleSchemeName = "sample";
TSchemeRecord SamplePayableScheme();

// The tables of every piece of the suite.
std::vector<TSuiteStep> SuiteSchemaSteps();
// The sample data of every piece: company, user, programs, system
// parameters, messages, notice receivers, the payable sample and the sample
// condition scheme of the payable job.
std::vector<TSuiteStep> SuiteSeedSteps(const TSeedOptions& options);

// The message center of an installation. The notice tables go into the
// database the server names for notices (its ResultConnectString); the
// definitions into the company database the notice writer reads them from,
// with the completion notice of the payable job to the sample user.
std::vector<TSuiteStep> NoticeDatabaseSteps();
std::vector<TSuiteStep> MessageCenterSteps(const TSeedOptions& options);

// Runs the steps in order, each in a transaction of its own; what each
// changed. Raises the failing step's error, prefixed with its name.
std::vector<TSuiteStepOutcome> RunSuiteSteps(TDatabase& db, const std::vector<TSuiteStep>& steps);

}  // namespace qvn
