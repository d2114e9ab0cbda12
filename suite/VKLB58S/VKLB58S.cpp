// The payable job's server program library: GetSvrController hands out a
// controller whose Execute recomputes the monthly payable balances (see
// PayableRecalculation.h) in the company database the job names.

#include <ctime>
#include <exception>
#include <memory>

#include "CompanyDatabase.h"
#include "PayableConditions.h"
#include "PayableRecalculation.h"
#include "VKLB58C/ServerController.h"
#include "db/Database.h"
#include "platform/CodePage.h"
#include "platform/Exceptions.h"

namespace qvn::payable {
namespace {

// "yyyymmddhhnnss" of the server's local time now.
std::string LocalStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's own tm rather than a shared one, so concurrent runs cannot
    // overwrite each other's time.
    localtime_r(&now, &local);
    char text[32];
    // The 14 characters and terminator fit the buffer, giving for example "20250314093000".
    std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &local);
    return text;
}

std::string CountsText(const PayableJob& job, const PayableRunCounts& counts, const std::string& lastMonth)
{
    return "Payable balances " + job.StartMonth + "-" + lastMonth + ": " + std::to_string(counts.Months) +
           " months, " + std::to_string(counts.Objects) + " payable objects, " + std::to_string(counts.Balances) +
           " balances written" + (counts.Logged ? ", log written" : "");
}

class PayableServerController final : public ServerController {
public:
    void GetResultText(WideString& Text) override { Text = resultText_; }

    void Execute(const Variant& Params) override
    {
        try {
            const PayableJob job = ReadPayableJob(Params);
            const std::string stamp = LocalStamp();
            // The stamp's first six characters are the month: "20250314093000" gives "202503", so
            // the run recomputes through the month the server is in.
            const std::string currentMonth = stamp.substr(0, 6);
            // The database object belongs to the unique_ptr and is destroyed when Execute leaves,
            // whether it returns or throws.
            const std::unique_ptr<TDatabase> db = OpenDatabase(CompanyConnectionString(job.CompanyDB));
            const PayableRunCounts counts = RecalculatePayables(*db, job, currentMonth, stamp);
            resultText_ = AnsiToWide(CountsText(job, counts, currentMonth));
        } catch (const std::exception& e) {
            // The message is kept for GetResultText and the exception is rethrown, so the caller
            // both sees the failure and can read its reason.
            resultText_ = AnsiToWide(e.what());
            throw;
        }
    }

private:
    WideString resultText_;
};

}  // namespace
}  // namespace qvn::payable

extern "C" qvn::ServerController* GetSvrController()
{
    // A new controller is created on each call and handed to the caller. extern "C" keeps the name
    // unmangled so it can be looked up by that name.
    return new qvn::payable::PayableServerController();
}
