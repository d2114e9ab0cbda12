// Completion notices of a direct run (full edition): one row in the message
// center's notice table ADMTC per completion template the program has in the
// company database, in the database the server hands out as
// "ResultConnectString".
//
// The job has run by now and the server is waiting for its status, so the
// notices never stop the run: a template that cannot make a notice, or a
// notice the database refuses, is logged and the next one is written; a
// database that cannot be reached is logged and no notice is written. The
// completion message and the status report follow in every case. The lines go
// to the alert log "CompletionNotice".

#include "batch/BaseBatch.h"

#ifndef QVN_BASIC_EDITION
#include <exception>
#include <optional>
#include <string>

#include "batch/NoticeTemplate.h"
#include "db/NoticeWriter.h"
#include "log/AlertLog.h"
#include "platform/AsciiText.h"
#endif

namespace qvn {

#ifdef QVN_BASIC_EDITION

void TfrmBaseBatch::WriteCompletionNotices() {}

#else

namespace {

constexpr std::string_view kNoticeLog = "CompletionNotice";

void LogNoticeFailure(const std::string& text) { WriteAlertLog(kNoticeLog, text, "D"); }

std::string DefinitionName(const TNoticeDefinition& definition)
{
    return definition.MD001 + "/" + definition.MD002 + "/" + definition.MD003;
}

// The connection string as the server hands it out; empty when it is none.
std::string ConnectionStringOf(const Variant& answer)
{
    return answer.IsText() ? TrimText(answer.ToString()) : std::string();
}

}  // namespace

void TfrmBaseBatch::WriteCompletionNotices()
{
    try {
        TNoticeWriter writer(NoticeDatabase());
        for (const TNoticeDefinition& definition : writer.ReadDefinitions(companyDB_, programID_))
            WriteNotice(writer, definition);
    } catch (const std::exception& e) {
        LogNoticeFailure("No completion notices for program " + programID_ + " (job ticket " + resultData_.ToString() +
                         "): " + e.what());
        noticeDb_.reset();
    }
}

TDatabase& TfrmBaseBatch::NoticeDatabase()
{
    if (noticeDb_ == nullptr) {
        Variant params = VarArrayOf({Variant("")});
        const std::string connection = ConnectionStringOf(GetServerSetting("ResultConnectString", params));
        if (connection.empty()) throw EDatabaseError("The server names no notice database (ResultConnectString)");
        noticeDb_ = OpenDatabase(connection);
    }
    return *noticeDb_;
}

void TfrmBaseBatch::WriteNotice(TNoticeWriter& writer, const TNoticeDefinition& definition)
{
    try {
        const std::optional<TNoticeContent> content = ReadNoticeTemplate(definition.Template);
        if (!content) return;
        writer.Insert({userID_, content->Receivers, content->Title, content->Remark, content->Text, companyCode_});
    } catch (const std::exception& e) {
        LogNoticeFailure("Completion notice " + DefinitionName(definition) + " of program " + programID_ +
                         " not written: " + e.what());
    }
}

#endif  // QVN_BASIC_EDITION

}  // namespace qvn
