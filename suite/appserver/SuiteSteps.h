#pragma once
// Setting up a suite database is a list of named steps: the schema of each
// piece (system tables, job tables, payable tables) and then its seed. Each
// piece contributes its own steps; the list runs in order, and every step may
// run again on a database that has already been set up.

#include <functional>
#include <string>
#include <vector>

#include "PasswordHash.h"
#include "db/Database.h"

namespace qvn {

struct TSuiteStep {
    std::string Name;
    std::function<void(TDatabase&)> Run;
};

// The sample company and its first user.
struct TSeedOptions {
    std::string CompanyCode = "QVN";
    std::string CompanyDB = "QVNDEMO";
    std::string User = "ADMIN";
    std::string Password;  // required: no user is created with a known password
    THashCost Cost = THashCost::Interactive;
};

// The tables of every piece of the suite.
std::vector<TSuiteStep> SuiteSchemaSteps();
// The sample data of every piece: company, user, programs, system
// parameters, messages, notice receivers.
std::vector<TSuiteStep> SuiteSeedSteps(const TSeedOptions& options);

// Runs the steps in order, each in a transaction of its own. Raises the
// failing step's error, prefixed with its name.
void RunSuiteSteps(TDatabase& db, const std::vector<TSuiteStep>& steps);

}  // namespace qvn
