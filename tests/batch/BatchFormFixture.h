#pragma once
// A job form on the batch form (one remark of its own) in an installation
// whose application server grants the rights, registers jobs and runs them:
// on another computer by default, or on this one (LocalServer) with the
// recording server program in the server's work folder.

#include <memory>
#include <string>

#include "batch/BaseBatch.h"
#include "batch/OptFormFixture.h"
#include "support/ServerProgramDouble.h"
#include "vcl/Edit.h"

namespace qvn::test {

class TfrmTestBatch : public TfrmBaseBatch {
public:
    explicit TfrmTestBatch(TComponent* owner) : TfrmBaseBatch(owner)
    {
        SetName("frmVKLB58");
        ed01 = new TEdit(this);
        ed01->SetName("ed01");
        ed01->SetParent(tsOption1);
        OnClose = TCloseEvent::From([this](TObject*, TCloseAction& action) {
            ++closes;
            action = caHide;
        });
    }

    TEdit* ed01;
    int closes = 0;
    int noticeWrites = 0;
    // Whether the batch form's own completion notices are written too.
    bool realNotices = false;
    using TfrmBaseBatch::AutoRun;

protected:
    void InitProgram() override
    {
        TfrmBaseBatch::InitProgram();
        SetParamCount(1);
    }
    bool GetParamCaptions(Variant& captions, int last) override
    {
        if (!TfrmBaseBatch::GetParamCaptions(captions, last)) return false;
        captions[1] = VarArrayOf({Variant("备注"), Variant("ed01")});
        return true;
    }
    bool GetParamValues(Variant& values, int last) override
    {
        if (!TfrmBaseBatch::GetParamValues(values, last)) return false;
        values[1] = Variant(ed01->Text());
        return true;
    }
    void WriteCompletionNotices() override
    {
        ++noticeWrites;
        if (realNotices) TfrmBaseBatch::WriteCompletionNotices();
    }
};

class BatchFormTest : public ReadyFormTest {
protected:
    BatchFormTest()
    {
        appServer->Answer("GetPower", GrantedRights()).Answer("Request1", Variant("20240301091500"));
        manager->On("GetFileList", [](std::span<Variant>) -> Variant { return Variant(""); });
    }
    ~BatchFormTest() override
    {
        if (local_) UnregisterOleClass(kAppServerName);
    }

    // The application server on this computer, created in process, with the
    // job's server library in its work folder.
    void UseLocalServer()
    {
        local_ = true;
        WriteClientIni("936", "[Server Information]\nComputerName=127.0.0.1\nServerPort=211\n");
        RegisterOleClass(kAppServerName, [this] { return DispatchPtr(appServer); });
        install.WriteFile("server/ZentorS.ini", "[WorkDLLPath]\n1=" + install.Folder("work") + "/\n");
        program = std::make_unique<ServerProgramDouble>(install.Folder("work"), "VKLB58S.so");
    }

    // The program master's direct-processing lock: element 3 of the answer to key kind "11".
    void LockDirectRuns(const char* flag)
    {
        validator->On("CheckValue", [flag](std::span<Variant> args) -> Variant {
            args[4] = args[1].ToString() == "11"
                          ? VarArrayOf({Variant("VKLB58"), Variant(), Variant(), Variant(flag)})
                          : VarArrayOf({Variant("Payables"), Variant(), Variant(), Variant(), Variant("N")});
            return Variant(true);
        });
    }

    TfrmTestBatch* Started(const Variant& host = HostArray())
    {
        auto* form = StartedForm<TfrmTestBatch>(host);
        form->Show();
        robot.ProcessMessages();
        form->ed01->SetText("月结");
        return form;
    }

    // The job's values array as the server received it with Request1.
    Variant RegisteredValues() const
    {
        const auto calls = appServer->CallsTo("Request1");
        return calls.empty() ? Variant() : calls.back().args.at(0)[2];
    }
    size_t CallCount(const char* member) const { return appServer->CallsTo(member).size(); }
    std::string LastStatusText() const
    {
        const auto calls = appServer->CallsTo("UpdateStatus1");
        return calls.empty() ? std::string("<none>") : calls.back().args.at(1).ToString();
    }

    ScopedClock clock{&PinnedNow};
    std::unique_ptr<ServerProgramDouble> program;

private:
    bool local_ = false;
};

}  // namespace qvn::test
