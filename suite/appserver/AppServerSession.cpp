/*
 * Dispatches a connection's remote calls by name to members that check the argument shape and the
 * session's identity before acting. Invoke looks the member up, runs it, and returns any database
 * lease the call borrowed through Db() once it ends. InvokeRepeatable sets the client's request
 * key on the jobs object around that same path. The job members run inside Guarded, which keeps
 * the reason of their outcome in lastError_ for a later ErrorDescript. LoadTable's chosen program
 * is the state GetRecords later serves.
 */
#include "AppServerSession.h"

#include <algorithm>

#include "CallArguments.h"
#include "Identity.h"
#include "MasterData.h"
#include "SchemeStore.h"
#include "ServerSettings.h"
#include "data/DataPacket.h"
#include "platform/AsciiText.h"
#include "platform/Exceptions.h"

namespace qvn {

namespace {

constexpr const char* kSchemeProvider = "pvdConSave";
// A client's request key: 128 random bits in hexadecimal, with room to spare.
constexpr size_t kMaxRequestKey = 64;

// Programs are named in any case, as the program table's lookups take them.
bool SameProgram(std::string_view a, std::string_view b)
{
    return SameTextAscii(TrimView(a), TrimView(b));
}

}  // namespace

TAppServerSession::TAppServerSession(TDatabasePool& databases, TSessionUser user, std::unique_ptr<ISessionJobs> jobs,
                                     std::string connectionString, TServerProgramFolder programs)
    : databases_(databases),
      user_(std::move(user)),
      jobs_(jobs ? std::move(jobs) : NoSessionJobs()),
      connectionString_(std::move(connectionString)),
      programs_(std::move(programs))
{
}

TAppServerSession::Member TAppServerSession::FindMember(std::string_view name)
{
    // Names are matched without regard to case by a linear scan. QueryData is a second name for
    // CheckValue, and an unknown name yields nullptr.
    static const std::pair<const char*, Member> members[] = {
        {"GetPower", &TAppServerSession::GetPower},
        {"LoadTable", &TAppServerSession::LoadTable},
        {"GetRecords", &TAppServerSession::GetRecords},
        {"InsertConTable", &TAppServerSession::InsertConTable},
        {"DeleteConTable", &TAppServerSession::DeleteConTable},
        {"ChangeConName", &TAppServerSession::ChangeConName},
        {"Request", &TAppServerSession::Request},
        {"Request1", &TAppServerSession::Request1},
        {"ExecSvrDLL", &TAppServerSession::ExecSvrDLL},
        {"UpdateStatus1", &TAppServerSession::UpdateStatus1},
        {"ErrorDescript", &TAppServerSession::ErrorDescript},
        {"GetSysInfo", &TAppServerSession::GetSysInfo},
        {"GetCounter", &TAppServerSession::GetCounter},
        {"CheckValue", &TAppServerSession::CheckValue},
        {"QueryData", &TAppServerSession::CheckValue},
        {"GetLookupRows", &TAppServerSession::GetLookupRows},
        {"GetMessage", &TAppServerSession::GetMessage},
        {"GetFileList", &TAppServerSession::GetFileList},
    };
    for (const auto& [memberName, member] : members)
        if (SameTextAscii(memberName, name)) return member;
    return nullptr;
}

Variant TAppServerSession::InvokeRepeatable(std::string_view member, CallKind kind, std::span<Variant> args,
                                            const std::string& requestKey)
{
    // Letters, digits and '-' only, as a client makes them: the key is stored and compared, never interpreted.
    const bool wellFormed = !requestKey.empty() && requestKey.size() <= kMaxRequestKey &&
                            std::all_of(requestKey.begin(), requestKey.end(), [](char c) {
                                // The key is checked before it reaches the jobs object, so a
                                // rejected key leaves no key set.
                                return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
                            });
    if (!wellFormed) throw EOleError("The request key of the call is malformed");
    jobs_->SetRequestKey(requestKey);
    struct Forget {
        ISessionJobs& Jobs;
        // The destructor clears the key even when Invoke throws, so a later plain call never
        // carries this request's key.
        ~Forget() { Jobs.SetRequestKey({}); }
    } forget{*jobs_};
    return Invoke(member, kind, args);
}

Variant TAppServerSession::Invoke(std::string_view member, CallKind kind, std::span<Variant> args)
{
    const Member handler = FindMember(member);
    // A property write is refused exactly like an unknown member, since every member here is a
    // method.
    if (!handler || kind == CallKind::PropertyPut) RaiseUnknownMember(member);
    struct GiveBack {
        std::optional<TDatabasePool::TLease>& lease;
        // The lease is reset when the call leaves, normally or by exception, so the connection
        // goes back to the pool and the next call borrows afresh.
        ~GiveBack() { lease.reset(); }
    } giveBack{callDb_};
    return (this->*handler)(TCallArguments(member, args));
}

TDatabase& TAppServerSession::Db()
{
    // The first use in a call borrows a connection and later uses in the same call reuse it;
    // members that never call Db() leave the pool alone.
    if (!callDb_) callDb_.emplace(databases_.Borrow());
    return **callDb_;
}

// ---- Who a call acts for ----------------------------------------------------

void TAppServerSession::RequireUser(const TCallArguments& a, const AnsiString& user) const
{
    // Refuse throws EOleError, so a mismatch stops the member before it reads or writes anything.
    if (!SameIdentity(user, user_.User)) a.Refuse("user \"" + user + "\" is not the user of this connection");
}

void TAppServerSession::RequireCompany(const TCallArguments& a, const AnsiString& company) const
{
    if (!SameIdentity(company, user_.Company)) a.Refuse("company \"" + company + "\" is not the company of this connection");
}

void TAppServerSession::RequireCompanyDB(const TCallArguments& a, const AnsiString& companyDB) const
{
    if (!SameIdentity(companyDB, user_.CompanyDB))
        a.Refuse("company database \"" + companyDB + "\" is not the one of this connection");
}

void TAppServerSession::RequireJobOwner(const TCallArguments& a, const Variant& jobParams) const
{
    constexpr const char* shape = "a job array [header, captions, values] whose header names company, user and database";
    const Variant& header = a.Element(jobParams, 0, shape);
    // Checked only for shape, so a job array without its values element is refused here rather
    // than by the jobs object.
    a.Element(jobParams, 2, shape);
    try {
        // Header elements 3, 4 and 5 hold company, user and company database, so a header with
        // fewer than six elements is refused by Element.
        RequireCompany(a, ScalarText(a.Element(header, 3, shape)));
        RequireUser(a, ScalarText(a.Element(header, 4, shape)));
        RequireCompanyDB(a, ScalarText(a.Element(header, 5, shape)));
    } catch (const EVariantError&) {
        // ScalarText raises EVariantError for an array or object in the header; it is turned into
        // the same shape refusal.
        a.Refuse(std::string("expects ") + shape);
    }
}

template <typename F>
Variant TAppServerSession::Guarded(F&& member)
{
    try {
        Variant answer = member();
        // Only job members run through Guarded, so ErrorDescript reports the last job member's
        // outcome and other members' failures never change it.
        lastError_ = jobs_->LastError();  // an answer of "ERROR" carries its reason there
        return answer;
    } catch (const Exception& e) {
        lastError_ = e.Message();
        // An Exception keeps its own type when rethrown, while any other std::exception becomes an
        // EOleError carrying its text.
        throw;
    } catch (const std::exception& e) {
        lastError_ = e.what();
        throw EOleError(lastError_);
    }
}

// ---- Rights ----------------------------------------------------------------

Variant TAppServerSession::GetPower(const TCallArguments& a)
{
    a.ExpectCount(1);
    const auto row = a.TextRow(0, 4, "[company database, user, program, text]");
    RequireCompanyDB(a, row[0]);
    RequireUser(a, row[1]);
    // The company comes from the session, not from the arguments, and the program is trimmed
    // before the rights lookup.
    return UserPower(Db(), user_.Company, user_.User, TrimText(row[2]));
}

// ---- Condition schemes -----------------------------------------------------

Variant TAppServerSession::LoadTable(const TCallArguments& a)
{
    a.ExpectCount(1);
    const auto row = a.TextRow(0, 2, "[user, program]");
    RequireUser(a, row[0]);
    // Only remembered, with no database access; it stays set for every later GetRecords on this
    // session until the next LoadTable.
    schemeProgram_ = TrimText(row[1]);
    return Variant(AnsiString());
}

Variant TAppServerSession::GetRecords(const TCallArguments& a)
{
    a.ExpectCount(1);
    const AnsiString provider = TrimText(a.Text(0, "the provider name"));
    if (!SameTextAscii(provider, kSchemeProvider)) a.Refuse("there is no provider \"" + provider + "\"");
    std::vector<std::vector<Variant>> rows;
    // Before LoadTable has chosen a program the provider serves no scheme.
    if (!schemeProgram_.empty())
        for (TSchemeRecord& s : TSchemeStore(Db()).List(user_.User, schemeProgram_))
            rows.push_back({Variant(s.Name), Variant(s.Props), Variant(s.Values), Variant(s.Creator),
                            Variant(s.Program), Variant(s.CreateDate)});
    // With no program chosen, rows stays empty and the packet has the six columns and no rows.
    return DataPacketOf({"NCONDITION", "SCONDITION", "VCONDITION", "CREATOR", "PROGRAMME", "CREATE_DATE"}, rows);
}

Variant TAppServerSession::InsertConTable(const TCallArguments& a)
{
    a.ExpectCount(1);
    constexpr const char* shape = "[name, user, date, program, property list, values, overwrite]";
    const auto row = a.TextRow(0, 7, shape);
    RequireUser(a, row[1]);
    bool overwrite = false;
    try {
        // TextRow has already accepted element 6 as text; the Boolean is read separately, and a
        // value that does not convert is refused with the shape.
        overwrite = a.Element(a.At(0), 6, shape).ToBool();
    } catch (const Exception&) {  // not a Boolean (EVariantError, EConvertError)
        a.Refuse(std::string("expects ") + shape);
    }
    // The creator is always the session user, whatever user the row names; program and date are
    // trimmed, while name, properties and values are kept as given.
    const TSchemeRecord scheme{row[0], row[4], row[5], user_.User, TrimText(row[3]), TrimText(row[2])};
    return Variant(TSchemeStore(Db()).Insert(scheme, overwrite));
}

Variant TAppServerSession::DeleteConTable(const TCallArguments& a)
{
    a.ExpectCount(1);
    const auto row = a.TextRow(0, 3, "[name, user, program]");
    RequireUser(a, row[1]);
    return Variant(TSchemeStore(Db()).Delete(row[0], user_.User, TrimText(row[2])));
}

Variant TAppServerSession::ChangeConName(const TCallArguments& a)
{
    a.ExpectCount(2);
    const auto before = a.TextRow(0, 3, "[old name, user, program], [new name, user, program]");
    const auto after = a.TextRow(1, 3, "[old name, user, program], [new name, user, program]");
    RequireUser(a, before[1]);
    RequireUser(a, after[1]);
    // Programs are compared trimmed and case-insensitively, and the rename runs under the old
    // row's program.
    if (!SameProgram(before[2], after[2])) a.Refuse("a scheme cannot move to another program");
    return Variant(TSchemeStore(Db()).Rename(before[0], after[0], user_.User, TrimText(before[2])));
}

// ---- Jobs ------------------------------------------------------------------

Variant TAppServerSession::Request(const TCallArguments& a)
{
    return Guarded([&] {
        a.ExpectCount(1);
        RequireJobOwner(a, a.At(0));
        return Variant(jobs_->Submit(a.At(0)));
    });
}

Variant TAppServerSession::Request1(const TCallArguments& a)
{
    return Guarded([&] {
        a.ExpectCount(2);
        RequireJobOwner(a, a.At(0));
        return Variant(jobs_->Register(a.At(0), a.Text(1, "the computer name")));
    });
}

Variant TAppServerSession::ExecSvrDLL(const TCallArguments& a)
{
    return Guarded([&] {
        a.ExpectCount(12);
        RequireCompany(a, a.Text(3, "the company code"));
        RequireUser(a, a.Text(4, "the user"));
        RequireCompanyDB(a, a.Text(7, "the company database"));
        TServerRun run;
        run.Ticket = a.Text(0, "the ticket");
        run.ProgramID = a.Text(1, "the program");
        run.Extra = a.Text(2, "the third argument");
        run.ServerClass = a.Text(5, "the server class");
        run.ProgramType = a.Text(6, "the program type");
        // Arguments 0 and 8 are written back after the run, so the client receives the ticket and
        // the values the jobs object left in run.
        run.Values = a.At(8);
        try {
            run.Step = a.At(9).ToInt();
            run.ProductID = a.At(11).ToInt();
        } catch (const Exception&) {
            // Both integers are read in one try, so either failing gives the same refusal.
            a.Refuse("the step and the edition must be whole numbers");
        }
        run.StepNumber = a.Text(10, "the step number");
        jobs_->RunOnServer(run);
        a.At(0) = Variant(run.Ticket);
        a.At(8) = run.Values;
        return Variant();
    });
}

Variant TAppServerSession::UpdateStatus1(const TCallArguments& a)
{
    return Guarded([&] {
        a.ExpectCount(3);
        TDateTime at{};
        try {
            at = a.At(2).ToDate();
        } catch (const Exception&) {
            a.Refuse("the time must be a date");
        }
        // The ticket and status are read after the date, so a bad date is refused before they are
        // looked at.
        jobs_->UpdateStatus(a.Text(0, "the ticket"), a.Text(1, "the status"), at);
        return Variant();
    });
}

Variant TAppServerSession::ErrorDescript(const TCallArguments& a)
{
    a.ExpectCount(0);
    return Variant(lastError_);
}

// ---- The server manager's services -----------------------------------------

Variant TAppServerSession::GetSysInfo(const TCallArguments& a)
{
    a.ExpectCount(1);
    RequireCompany(a, a.Text(0, "the company code"));
    // The parameters returned are those of the session's company, which the argument has just been
    // required to match.
    return SystemParameters(Db(), user_.Company);
}

Variant TAppServerSession::GetCounter(const TCallArguments& a)
{
    // setting name, parameters, [company code, company database]
    a.ExpectCount(3);
    const auto owner = a.TextRow(2, 2, "[company code, company database]");
    RequireCompany(a, owner[0]);
    RequireCompanyDB(a, owner[1]);
    // The server's own connection string and the user's administrator flag are passed on to
    // ServerSetting.
    return ServerSetting(a, a.Text(0, "the setting name"), a.At(1), connectionString_, user_.Administrator);
}

Variant TAppServerSession::CheckValue(const TCallArguments& a)
{
    // table, key kind, company database, keys, result (written back)
    a.ExpectCount(5);
    const AnsiString table = TrimText(a.Text(0, "the table"));
    const AnsiString kind = TrimText(a.Text(1, "the key kind"));
    RequireCompanyDB(a, a.Text(2, "the company database"));
    const Variant& keyArray = a.At(3);
    std::vector<AnsiString> keys;
    if (!keyArray.IsArray() || keyArray.DimCount() != 1) a.Refuse("the keys must be a one-dimensional array");
    // Keys are compared as they come: a scheme name may begin or end with blanks.
    for (const Variant& key : keyArray.ArrayRef().Elements()) {
        try {
            keys.push_back(ScalarText(key));
        } catch (const EVariantError&) {
            a.Refuse("the keys must be texts");
        }
    }
    if (!IsKnownCheck(table, kind)) {
        // An unknown table and kind clears the result argument and answers false without borrowing
        // a connection.
        a.At(4) = Variant();
        return Variant(false);
    }
    // CheckUserKey gives a 1-based position of the key that names a user, or 0 when none does.
    // With position 2 and keys ["A", "bob"], "bob" must be the session user; a position beyond the
    // keys skips the check.
    if (const size_t userKey = CheckUserKey(table, kind); userKey > 0 && userKey <= keys.size())
        RequireUser(a, keys[userKey - 1]);
    std::optional<Variant> row = CheckMasterKey(Db(), table, kind, keys, TMasterReader{user_.Company, user_.Administrator});
    // The found row, or Empty when there is none, goes back to the client through argument 4, and
    // the answer tells whether a row was found.
    a.At(4) = row ? *row : Variant();
    return Variant(row.has_value());
}

Variant TAppServerSession::GetLookupRows(const TCallArguments& a)
{
    a.ExpectCount(3);
    RequireCompanyDB(a, a.Text(2, "the company database"));
    // The logged-in user's own restriction, read afresh: what a client says it is counts for nothing.
    return LookupRows(Db(), TrimText(a.Text(0, "the table")), TrimText(a.Text(1, "the lookup kind")),
                      TMasterReader{user_.Company, user_.Administrator}, TUserDataLimit::Read(Db(), user_.User));
}

Variant TAppServerSession::GetMessage(const TCallArguments& a)
{
    const size_t count = a.Count();
    // Any count other than 2 or 3 goes to ExpectCount(3), so the refusal reports that three
    // arguments are expected.
    if (count != 2 && count != 3) a.ExpectCount(3);
    const AnsiString codePage = count == 3 ? TrimText(a.Text(2, "the code page")) : AnsiString("936");
    return Variant(MessageText(Db(), TrimText(a.Text(0, "the message type")), TrimText(a.Text(1, "the message code")),
                               codePage));
}

Variant TAppServerSession::GetFileList(const TCallArguments& a)
{
    a.ExpectCount(1);
    // Names are taken as they come: a blank around one makes it no program's.
    return Variant(programs_.Describe(a.TextRow(0, 1, "[file name]")[0]));
}

}  // namespace qvn
