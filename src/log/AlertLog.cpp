/*
 * Appends timestamped lines to alert log files in a "Log" folder, one file per day, month or year.
 * Named alert logs live under GetZentorPath or the executable's folder and carry millisecond
 * times; generator alerts live under GetLogBasePath in a daily file. WriteExceptionReport composes
 * a framed, multi-line report out of generator alerts. Each writer catches every exception and
 * reports failure only through its return value, or not at all.
 */
#include "log/AlertLog.h"

#include <cxxabi.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/AsciiText.h"
#include "platform/DateTime.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/OsUtils.h"
#include "util/SystemPaths.h"

namespace qvn {
namespace {

constexpr size_t kMaxTempPathLength = 255;
constexpr char kLastResortBase[] = "/tmp/";
constexpr char kDashes[] = "----------------------------------";

std::string AlertLogBase()
{
    // Falls back to the executable's folder when GetZentorPath gives nothing.
    std::string base = GetZentorPath();
    if (base.empty()) base = ExtractFilePath(ExecutableFileName());
    return IncludeTrailingPathDelimiter(base);
}

std::string PeriodStamp(std::string_view period, TDateTime now)
{
    // Any period other than "M" or "Y", the empty one included, gives a daily stamp.
    if (period == "M") return FormatDateTime("YYYYMM", now);
    if (period == "Y") return FormatDateTime("YYYY", now);
    return FormatDateTime("YYYYMMDD", now);
}

// Appends one line with a single write, so lines of programs sharing the file
// never interleave within a line.
bool AppendLine(const std::string& fileName, const std::string& line)
{
    // Missing folders of the path are created first; if that fails nothing is written.
    if (!ForceDirectories(ExtractFilePath(fileName))) return false;
    // O_APPEND places each write at the current end even when other processes append to the same
    // file; an absent file is created with mode 0644.
    int fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const std::string data = line + "\r\n";
    size_t done = 0;
    bool ok = true;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        // A short write continues where it stopped; zero or an error ends the loop as a failure.
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    // A failed close also counts as a failed append.
    if (::close(fd) != 0) ok = false;
    return ok;
}

std::string ClassNameOf(const std::exception& e)
{
    // Exception classes of this code name themselves; any other std::exception is named by its
    // demangled type, or by the raw type name when demangling fails.
    if (auto* qe = dynamic_cast<const Exception*>(&e)) return qe->ClassName();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(typeid(e).name());
}

// The error lines of a report, and their count.
int WriteErrorLines(const std::exception& e)
{
    if (auto* db = dynamic_cast<const EDBEngineError*>(&e)) {
        for (int i = 0; i < db->ErrorCount(); ++i)
            WriteGeneratorAlert(Format("EDBEngineError Error %.2d: Code: %d, Message: %s",
                                       {i + 1, db->Errors(i).ErrorCode, db->Errors(i).Message}));
        return db->ErrorCount();
    }
    if (auto* os = dynamic_cast<const EOSError*>(&e)) {
        WriteGeneratorAlert(Format("EWin32Error Error %.2d: Code: %d, Message: %s", {1, os->ErrorCode, os->Message()}));
        return 1;
    }
    if (auto* io = dynamic_cast<const EInOutError*>(&e)) {
        WriteGeneratorAlert(Format("EInOutError Error %.2d: Code: %d, Message: %s", {1, io->ErrorCode, io->Message()}));
        return 1;
    }
    // The message is appended as plain text: it may hold '%' of its own.
    WriteGeneratorAlert(Format("Exception is %s\r\nMessage %.2d: ", {ClassNameOf(e), 1}) + e.what());
    return 1;
}

}  // namespace

std::string AlertLogFileName(std::string_view logName, std::string_view period)
{
    return AlertLogFileNameUnder(AlertLogBase(), logName, period);
}

std::string AlertLogFileNameUnder(std::string_view baseFolder, std::string_view logName, std::string_view period)
{
    // For log "Sync" and period "M" this gives <base>Log/Alert_Sync_YYYYMM with the current year
    // and month.
    std::string name = IncludeTrailingPathDelimiter(baseFolder) + "Log/Alert_" + std::string(logName) + "_" +
                       PeriodStamp(period, Now());
    // A name with a dot is taken to carry its own extension, so "Sync.txt" gives
    // Alert_Sync.txt_<stamp> with nothing added.
    if (logName.find('.') == std::string_view::npos) name += ".log";
    return name;
}

std::string GetLogBasePath()
{
    try {
        std::string base = GetZentorPath();
        if (base.empty()) {
            // The temp folder is used unless its path is longer than 255 characters; then, or on
            // any exception, "/tmp/" is the base.
            base = TempFolder();
            if (base.size() > kMaxTempPathLength) base.clear();
        }
        return base.empty() ? std::string(kLastResortBase) : IncludeTrailingPathDelimiter(base);
    } catch (...) {
        return kLastResortBase;
    }
}

std::string GeneratorAlertFileName()
{
    return GetLogBasePath() + "Log/Alert_Tarvisk_" + FormatDateTime("YYYYMMDD", Now()) + ".log";
}

bool WriteAlertLog(std::string_view logName, std::string_view text, std::string_view period)
{
    try {
        return WriteAlertLogUnder(AlertLogBase(), logName, text, period);
    } catch (...) {
        return false;
    }
}

bool WriteAlertLogUnder(std::string_view baseFolder, std::string_view logName, std::string_view text,
                        std::string_view period)
{
    try {
        // Named alert lines carry date and time down to milliseconds; generator alerts use a
        // different format.
        const std::string line = "[" + FormatDateTime("YYYY/MM/DD hh:nn:ss:zzz", Now()) + "] " + std::string(text);
        return AppendLine(AlertLogFileNameUnder(baseFolder, logName, period), line);
    } catch (...) {
        return false;
    }
}

bool WriteGeneratorAlert(std::string_view text)
{
    try {
        // Generator alerts go under GetLogBasePath, in a daily file, not under AlertLogBase.
        const std::string line = "[" + FormatDateTime("ddddd tt", Now()) + "] " + std::string(text);
        return AppendLine(GeneratorAlertFileName(), line);
    } catch (...) {
        return false;
    }
}

void WriteExceptionReport(const std::exception* error, std::string_view place, std::string_view programmerMessage)
{
    try {
        const std::string trimmedPlace = TrimText(place);
        // A blank place gives a plain line of dashes; otherwise the place as passed, untrimmed, is
        // framed by dashes.
        if (trimmedPlace.empty())
            WriteGeneratorAlert(std::string(kDashes) + kDashes);
        else
            WriteGeneratorAlert(std::string(kDashes) + " on " + std::string(place) + " " + kDashes);
        if (error != nullptr) {
            WriteGeneratorAlert("讯息信息:");
            // The count line written next tells how many error lines the report holds.
            const int count = WriteErrorLines(*error);
            WriteGeneratorAlert(Format("ErrorMessage Count: %d", {count}));
        }
        if (!TrimText(programmerMessage).empty())
            WriteGeneratorAlert("Programer Message: " + std::string(programmerMessage));
    } catch (...) {
        // A report that cannot be written is lost; the caller goes on.
    }
}

}  // namespace qvn
