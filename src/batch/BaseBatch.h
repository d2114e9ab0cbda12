#pragma once
// The batch form every batch job form descends from. Besides the background
// submission of the options form it runs a job directly: the job is
// registered with the application server (Request1) and run at once, in this
// process through the program's server library when the application server
// runs on this computer, else on the server (ExecSvrDLL). After a successful
// run the full edition writes the completion notices; the outcome is shown
// and reported to the server (UpdateStatus1).
//
// While a direct run is under way the form takes no input, and a close
// asked for in the meantime is carried out once the run is over.

#include <memory>
#include <string>

#include "batch/BaseOpt.h"
#ifndef QVN_BASIC_EDITION
#include "db/Database.h"
#endif

namespace qvn {

class TBitCheckBox;
class TNoticeWriter;
struct TNoticeDefinition;

class TfrmBaseBatch : public TfrmBaseOpt {
    QVN_CLASS_INFO()
public:
    explicit TfrmBaseBatch(TComponent* owner);

    bool InitForm(const Variant& params) override;
    bool CloseQuery() override;

    void btnQueryClick(TObject* sender);
    void btnPeriodClick(TObject* sender) override;
    // The background submission; refused while a direct run is under way.
    void btnOkClick(TObject* sender);
    void btnCancelClick(TObject* sender);

    bool ShowDoneMessage() const { return showDoneMessage_; }
    bool Running() const { return running_; }
    // The direct-processing lock of the program master (full edition only).
    bool DirectRunLocked() const { return directRunLocked_; }

    TBitCheckBox* chkLog = nullptr;
    TBitBtn* btnQuery = nullptr;

protected:
    void InitProgram() override;
    bool GetParamValues(Variant& values, int last) override;
    bool GetParamCaptions(Variant& captions, int last) override;
    bool AutoRun(int mode) override;

    // The completion notices of a successful direct run (full edition only):
    // one per completion template of the program in the message center.
    // Never raises: whatever fails is written to the alert log, and the run
    // goes on to its completion message and status report.
    virtual void WriteCompletionNotices();

    // The job on this computer through its server library; false when it did
    // not run or failed (the reasons recorded).
    virtual bool RunLocally(const std::string& ticket, const Variant& values);
    // The job on the application server; false when the server refused it.
    virtual bool RunRemotely(std::string& ticket, Variant& values);

    bool showDoneMessage_ = false;

private:
    // btnQuery follows LocalServer, periodic mode and the lock.
    void ApplyDirectRunState();
    bool ReadDirectRunLock();

    // Direct processing, step by step (BaseBatchRun.cpp).
    void RunDirectly();
    std::string RegisterJob();
    bool ExecuteJob(const std::string& ticket);
    void ReportStatus(const std::string& ticket);
    std::string RunMessages() const;

#ifndef QVN_BASIC_EDITION
    // Completion notices (BaseBatchNotices.cpp).
    TDatabase& NoticeDatabase();
    void WriteNotice(TNoticeWriter& writer, const TNoticeDefinition& definition);
    // Connected on the first notices and kept for later runs; dropped after a
    // failure, so the next run connects afresh.
    std::unique_ptr<TDatabase> noticeDb_;
#endif

    bool directRunLocked_ = false;
    bool running_ = false;
    bool closeRequested_ = false;
};

}  // namespace qvn
