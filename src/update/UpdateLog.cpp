/*
 * Alert lines go first under the program's folder and, only when that write fails, under the
 * temporary folder; the file name reported is always the first of the two.
 */
#include "update/UpdateLog.h"

#include "log/AlertLog.h"
#include "platform/OsUtils.h"

namespace qvn {
namespace {

constexpr char kLogName[] = "QVDownLoadNewFileU";
constexpr char kPeriod[] = "D";

std::string ProgramFolder() { return ExtractFilePath(ExecutableFileName()); }

}  // namespace

bool WriteUpdateAlert(std::string_view text)
{
    return WriteAlertLogUnder(ProgramFolder(), kLogName, text, kPeriod) ||
           WriteAlertLogUnder(TempFolder(), kLogName, text, kPeriod);
}

std::string UpdateAlertLogFileName() { return AlertLogFileNameUnder(ProgramFolder(), kLogName, kPeriod); }

}  // namespace qvn
