/*
 * Sets up the hand-checked payable data that the payable tests compare against. SetUp builds the
 * suite schema, records each company's closed month in ADMSP and then calls FillData. Any test may
 * call FillData again to reset the movement and balance tables between cases. Balances reads ACPMB
 * back as sortable text rows. Job builds a PayableJob with a fixed ticket, job number, company and
 * user, so only the start month, object selection and log flag vary.
 */
#include "payable/PayableFixture.h"

#include "SuiteSteps.h"

namespace qvn::test {

void PayableTest::SetUp()
{
    DbTest::SetUp();
    // Returning here keeps the schema steps from running on a database that the base setup skipped
    // or failed to open.
    if (IsSkipped() || HasFatalFailure()) return;
    RunSuiteSteps(*db_, SuiteSchemaSteps());
    // The tests read these rows as each company's closed month: C01 refuses starts up to 202312
    // and C02 up to 202402.
    db_->ExecuteScript(
        "INSERT INTO ADMSP (SP001, SP002, SP003) VALUES ('C01', 'SYS030', '202312');"
        "INSERT INTO ADMSP (SP001, SP002, SP003) VALUES ('C02', 'SYS030', '202402');");
    FillData();
}

void PayableTest::FillData()
{
    // Deleting the five tables first makes FillData repeatable, so a case that rewrote balances
    // leaves nothing behind for the next one.
    db_->ExecuteScript(
        "DELETE FROM PURMA; DELETE FROM CMSMV; DELETE FROM ACPTA; DELETE FROM ACPTB; DELETE FROM ACPMB;"
        "INSERT INTO PURMA (MA001, MA002) VALUES ('S001', 'a'), ('S002', 'b'), ('S003', 'c');"
        "INSERT INTO CMSMV (MV001, MV002) VALUES ('E001', 'd');"
        "INSERT INTO ACPTA VALUES ('A1', '1', 'S001', '20231115', 1000), ('A2', '1', 'S001', '20240105', 500),"
        " ('A3', '1', 'S001', '20240220', 300), ('A4', '1', 'S002', '20240110', 200),"
        " ('A5', '2', 'E001', '20231201', 50), ('A6', '2', 'E001', '20240301', 70),"
        " ('A7', '1', 'S003', '20240415', 999), ('A8', '1', 'X999', '20240101', 5);"
        "INSERT INTO ACPTB VALUES ('B1', '1', 'S001', '20231220', 400), ('B2', '1', 'S001', '20240131', 600),"
        " ('B3', '1', 'S002', '20240305', 200), ('B4', '2', 'E001', '20240215', 30);"
        // Balances from before: the closed month stays, the stale ones are replaced.
        "INSERT INTO ACPMB VALUES ('202312', '1', 'S001', 0, 1000, 400, 600),"
        " ('202402', '1', 'S001', 9, 9, 9, 9), ('202402', '1', 'S003', 9, 9, 9, 9), ('202405', '2', 'E001', 9, 9, 9, 9);");
}

std::vector<std::string> PayableTest::Balances() const
{
    std::vector<std::string> rows;
    // Ordering by the full key makes two snapshots of an unchanged table compare equal element by
    // element.
    TRowSet set = db_->Query("SELECT * FROM ACPMB ORDER BY MB001, MB002, MB003");
    for (set.First(); !set.Eof(); set.Next()) {
        std::string row = set.FieldAsString("MB001") + " " + set.FieldAsString("MB002") + " " + set.FieldAsString("MB003");
        // Reading the amounts as 64-bit integers keeps the text free of decimals; the closed S001
        // row reads "202312 1 S001 0 1000 400 600".
        for (const char* field : {"MB004", "MB005", "MB006", "MB007"}) row += " " + std::to_string(set.FieldAsInt64(field));
        rows.push_back(row);
    }
    return rows;
}

payable::PayableJob PayableTest::Job(const std::string& startMonth, payable::ObjectSelection objects, bool log) const
{
    payable::PayableJob job;
    // The log document test expects this ticket in LG002 and this job number in LG001.
    job.Ticket = "20240401120000";
    job.JobNumber = "202404010001";
    // C01 ties every job to the closed month 202312 unless a test overrides CompanyCode.
    job.CompanyCode = "C01";
    job.UserID = "ADMIN";
    job.CompanyDB = "DEMO";
    job.StartMonth = startMonth;
    job.Objects = std::move(objects);
    job.WriteLog = log;
    return job;
}

}  // namespace qvn::test
