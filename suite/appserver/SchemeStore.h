#pragma once
// The condition schemes of the suite database, one per name, user and
// program. Texts are in the server's code page (the data code page). The
// changing operations answer "" or the reason they changed nothing, which the
// program shows as its error.

#include <string>
#include <vector>

#include "db/Database.h"

namespace qvn {

struct TSchemeRecord {
    AnsiString Name;        // NCONDITION
    AnsiString Props;       // SCONDITION
    AnsiString Values;      // VCONDITION
    AnsiString Creator;     // CREATOR
    AnsiString Program;     // PROGRAMME
    AnsiString CreateDate;  // CREATE_DATE, yyyymmdd
};

// A scheme name holds at most this many bytes in code page 936.
constexpr size_t kMaxSchemeNameBytes = 20;

class TSchemeStore {
public:
    explicit TSchemeStore(TDatabase& db) : db_(db) {}

    // The user's schemes of the program, by name.
    std::vector<TSchemeRecord> List(const AnsiString& user, const AnsiString& program);
    std::string Insert(const TSchemeRecord& scheme, bool overwrite);
    std::string Delete(const AnsiString& name, const AnsiString& user, const AnsiString& program);
    std::string Rename(const AnsiString& oldName, const AnsiString& newName, const AnsiString& user,
                       const AnsiString& program);

private:
    TDatabase& db_;
};

// "" for a usable scheme name, else why not.
std::string SchemeNameProblem(const AnsiString& name);

}  // namespace qvn
