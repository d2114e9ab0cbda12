#pragma once
// Writes completion notices into the notice table ADMTC: reads the
// message-center definitions of a program, and numbers and inserts each
// notice in one transaction, so that two clients finishing at the same moment
// never take the same number and no notice is lost.
//
// A notice number is the server's day "YYYYMMDD" followed by a six-digit
// counter, one above the day's highest number in ADMTC and in ADMTD (the
// notices already handled). A day has at most 999,999 numbers; past that the
// insert is refused rather than spilling into the next day's numbers.

#include <string>
#include <string_view>
#include <vector>

#include "db/Database.h"

namespace qvn {

// One message-center definition of a program.
struct TNoticeDefinition {
    AnsiString MD001, MD002, MD003, MD006;
    AnsiString Template;  // MD007; Null reads as ""
};

// What a notice says (texts in the process code page); the writer adds the
// number, the server's time stamp and the fixed columns.
struct TNotice {
    AnsiString UserID;       // TC002 and CREATOR
    AnsiString Receivers;    // TC003: the receivers XML
    AnsiString Title;        // TC006
    AnsiString Remark;       // TC007
    AnsiString Text;         // TC008
    AnsiString CompanyCode;  // COMPANY
};

struct TWrittenNotice {
    std::string Number;  // TC001
    std::string Stamp;   // TC004 and CREATE_DATE
};

class TNoticeWriter {
public:
    explicit TNoticeWriter(TDatabase& db) : db_(db) {}

    // The completion-notice definitions of a program in the company database.
    // On SQLite a company database that is not attached yet is attached from
    // the file "<companyDb>.db" beside the notice database (EDatabaseError
    // when there is none).
    std::vector<TNoticeDefinition> ReadDefinitions(std::string_view companyDb, std::string_view programId);

    // Numbers the notice and inserts it in one transaction. A duplicate
    // number (a writer that does not take the numbering lock) is numbered
    // again a few times before the failure is raised. Every failure raises
    // EDatabaseError (or a kind of it) and leaves nothing half written.
    TWrittenNotice Insert(const TNotice& notice);

private:
    void AttachCompanyDatabase(std::string_view companyDb);
    TWrittenNotice InsertOnce(const TNotice& notice);
    TDatabase& db_;
};

}  // namespace qvn
