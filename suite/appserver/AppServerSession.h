#pragma once
// The application server object one connection talks to, bound to the user
// who logged in on it. Every member that names a user, a company or a
// company database refuses (EOleError) a call that names another one than
// the session's; arguments of another shape are refused before anything is
// read or written.
//
// Members: GetPower; the condition schemes (LoadTable, GetRecords of provider
// "pvdConSave", InsertConTable, DeleteConTable, ChangeConName); the jobs
// (Request, Request1, ExecSvrDLL, UpdateStatus1, ErrorDescript); and for the
// server manager's members GetSysInfo, GetCounter, CheckValue, QueryData,
// GetLookupRows, GetMessage and GetFileList.
//
// A session holds no database connection: a call that reads or writes
// borrows one from the server's pool and gives it back when it ends, so the
// logged-in clients that do nothing cost the database nothing.

#include <memory>
#include <optional>
#include <string>

#include "ServerProgramFolder.h"
#include "SessionJobs.h"
#include "SessionUser.h"
#include "db/DatabasePool.h"
#include "platform/Dispatch.h"

namespace qvn {

class TCallArguments;

class TAppServerSession : public Dispatch {
public:
    // connectionString: the suite database as the server opened it, the
    // answer of the setting "RESULTCONNECTSTRING"; programs: the server
    // programs GetFileList describes.
    TAppServerSession(TDatabasePool& databases, TSessionUser user, std::unique_ptr<ISessionJobs> jobs,
                      std::string connectionString = {}, TServerProgramFolder programs = TServerProgramFolder({}));

    Variant Invoke(std::string_view member, CallKind kind, std::span<Variant> args) override;
    // A submission sent again under its key answers the job the first one stored.
    Variant InvokeRepeatable(std::string_view member, CallKind kind, std::span<Variant> args,
                             const std::string& requestKey) override;

    const TSessionUser& User() const { return user_; }

private:
    Variant GetPower(const TCallArguments& a);
    Variant LoadTable(const TCallArguments& a);
    Variant GetRecords(const TCallArguments& a);
    Variant InsertConTable(const TCallArguments& a);
    Variant DeleteConTable(const TCallArguments& a);
    Variant ChangeConName(const TCallArguments& a);
    Variant Request(const TCallArguments& a);
    Variant Request1(const TCallArguments& a);
    Variant ExecSvrDLL(const TCallArguments& a);
    Variant UpdateStatus1(const TCallArguments& a);
    Variant ErrorDescript(const TCallArguments& a);
    Variant GetSysInfo(const TCallArguments& a);
    Variant GetCounter(const TCallArguments& a);
    Variant CheckValue(const TCallArguments& a);
    Variant GetLookupRows(const TCallArguments& a);
    Variant GetMessage(const TCallArguments& a);
    Variant GetFileList(const TCallArguments& a);

    void RequireUser(const TCallArguments& a, const AnsiString& user) const;
    void RequireCompany(const TCallArguments& a, const AnsiString& company) const;
    void RequireCompanyDB(const TCallArguments& a, const AnsiString& companyDB) const;
    // The header of a job array must name this session's company and user.
    void RequireJobOwner(const TCallArguments& a, const Variant& jobParams) const;
    // Runs a job member, keeping the reason of its failure for ErrorDescript.
    template <typename F> Variant Guarded(F&& member);

    using Member = Variant (TAppServerSession::*)(const TCallArguments&);
    static Member FindMember(std::string_view name);

    // The connection of the running call, borrowed at its first use.
    TDatabase& Db();

    TDatabasePool& databases_;
    std::optional<TDatabasePool::TLease> callDb_;  // given back when the call ends
    TSessionUser user_;
    std::unique_ptr<ISessionJobs> jobs_;
    AnsiString schemeProgram_;  // chosen by LoadTable, served by GetRecords
    std::string lastError_;
    std::string connectionString_;
    TServerProgramFolder programs_;
};

}  // namespace qvn
