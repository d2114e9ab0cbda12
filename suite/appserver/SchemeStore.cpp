/*
 * Keeps condition schemes as rows of QVNCONSAVE keyed by name, creator and program. Each changing
 * operation first checks its name with SchemeNameProblem and answers the reason without touching
 * the database. A unique-key violation, or a statement that touched no row, also becomes a reason
 * text, while any other database error propagates to the caller.
 */
#include "SchemeStore.h"

#include "db/DbErrors.h"
#include "platform/CodePage.h"

namespace qvn {

namespace {

// The three values that pick out one scheme, bound as parameters by Insert, Delete and Rename.
TDbParams KeyParams(const AnsiString& name, const AnsiString& user, const AnsiString& program)
{
    return {{"NAME", Variant(name)}, {"USER", Variant(user)}, {"PROGRAM", Variant(program)}};
}

// Only space, tab, CR and LF count as blank; empty text is blank as well, since nothing is found
// and npos comes back.
bool IsBlank(const AnsiString& text)
{
    return text.find_first_not_of(" \t\r\n") == AnsiString::npos;
}

}  // namespace

std::string SchemeNameProblem(const AnsiString& name)
{
    if (IsBlank(name)) return "A scheme needs a name";
    // The limit counts bytes of code page 936, reached through wide text from the server's code
    // page: a two-byte character weighs 2, so ten of them fill the 20 bytes. A name that yields no
    // conversion gets the same answer as one that is too long.
    const auto bytes = FromWide(AnsiToWide(name), CP_GBK);
    if (!bytes || bytes->size() > kMaxSchemeNameBytes)
        return "The scheme name \"" + name + "\" is longer than " + std::to_string(kMaxSchemeNameBytes) + " bytes";
    return {};
}

std::vector<TSchemeRecord> TSchemeStore::List(const AnsiString& user, const AnsiString& program)
{
    // The user and program are bound as parameters, and rows come back sorted by name.
    TRowSet rows = db_.Query("SELECT NCONDITION, SCONDITION, VCONDITION, CREATOR, PROGRAMME, CREATE_DATE FROM QVNCONSAVE "
                             "WHERE CREATOR = :USER AND PROGRAMME = :PROGRAM ORDER BY NCONDITION",
                             {{"USER", Variant(user)}, {"PROGRAM", Variant(program)}});
    std::vector<TSchemeRecord> schemes;
    for (rows.First(); !rows.Eof(); rows.Next())
        schemes.push_back({rows.FieldAsString("NCONDITION"), rows.FieldAsString("SCONDITION"),
                           rows.FieldAsString("VCONDITION"), rows.FieldAsString("CREATOR"),
                           rows.FieldAsString("PROGRAMME"), rows.FieldAsString("CREATE_DATE")});
    return schemes;
}

std::string TSchemeStore::Insert(const TSchemeRecord& s, bool overwrite)
{
    if (std::string problem = SchemeNameProblem(s.Name); !problem.empty()) return problem;
    const std::string insert =
        "INSERT INTO QVNCONSAVE (NCONDITION, SCONDITION, VCONDITION, CREATOR, PROGRAMME, CREATE_DATE) "
        "VALUES (:NAME, :PROPS, :VALUES, :USER, :PROGRAM, :CREATED)";
    TDbParams params = KeyParams(s.Name, s.Creator, s.Program);
    params.Set("PROPS", Variant(s.Props));
    params.Set("VALUES", Variant(s.Values));
    params.Set("CREATED", Variant(s.CreateDate));
    try {
        // Overwriting replaces the text, values and date of the row with the same name, creator
        // and program; the ON CONFLICT clause needs a unique key over those three columns. Without
        // overwrite, a duplicate raises the violation caught below.
        if (overwrite)
            db_.Execute(insert + " ON CONFLICT (NCONDITION, CREATOR, PROGRAMME) DO UPDATE SET "
                                 "SCONDITION = excluded.SCONDITION, VCONDITION = excluded.VCONDITION, "
                                 "CREATE_DATE = excluded.CREATE_DATE",
                        params);
        else
            db_.Execute(insert, params);
    } catch (const EDbUniqueViolation&) {
        return "A scheme named \"" + s.Name + "\" exists";
    }
    return {};
}

std::string TSchemeStore::Delete(const AnsiString& name, const AnsiString& user, const AnsiString& program)
{
    // Only the name's shape is checked; no deleted row means the user has no scheme of that name
    // for this program.
    if (std::string problem = SchemeNameProblem(name); !problem.empty()) return problem;
    const int64_t deleted = db_.Execute(
        "DELETE FROM QVNCONSAVE WHERE NCONDITION = :NAME AND CREATOR = :USER AND PROGRAMME = :PROGRAM",
        KeyParams(name, user, program));
    return deleted == 0 ? "There is no scheme named \"" + name + "\"" : std::string();
}

std::string TSchemeStore::Rename(const AnsiString& oldName, const AnsiString& newName, const AnsiString& user,
                                 const AnsiString& program)
{
    // Only the new name is checked, and the old one is matched as given. Renaming a scheme to its
    // own name updates one row and answers "", while taking the name of another of the user's
    // schemes hits the unique key.
    if (std::string problem = SchemeNameProblem(newName); !problem.empty()) return problem;
    TDbParams params = KeyParams(oldName, user, program);
    params.Set("NEWNAME", Variant(newName));
    int64_t renamed = 0;
    try {
        renamed = db_.Execute("UPDATE QVNCONSAVE SET NCONDITION = :NEWNAME "
                              "WHERE NCONDITION = :NAME AND CREATOR = :USER AND PROGRAMME = :PROGRAM",
                              params);
    } catch (const EDbUniqueViolation&) {
        return "A scheme named \"" + newName + "\" exists";
    }
    return renamed == 0 ? "There is no scheme named \"" + oldName + "\"" : std::string();
}

}  // namespace qvn
