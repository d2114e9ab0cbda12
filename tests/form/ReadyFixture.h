#pragma once
// An installation in which a program form starts: a configured server, the
// application server registered in process, the server manager with its
// counter and validator services, the program master's row and a scheme
// store (empty).

#include <string>

#include "form/FormFixture.h"
#include "form/TestGeneForm.h"
#include "remote/InProcessTransport.h"
#include "support/SchemeStore.h"

namespace qvn::test {

inline constexpr char kModuleFile[] = "/opt/qvn/modules/VKLB58C.so";

inline Variant SysInfoOf(std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    Variant info = VarArrayCreate(VarBound{0, 1}, VarBound{0, static_cast<int>(pairs.size()) - 1});
    int i = 0;
    for (const auto& [name, value] : pairs) {
        info(0, i) = Variant(name);
        info(1, i++) = Variant(value);
    }
    return info;
}

// Five elements: user, company, database, shell window, shell value.
inline Variant HostArray(const char* company = "C01", const std::string& database = "QVNDB")
{
    return VarArrayOf({Variant("ADMIN"), Variant(company), Variant(database), Variant(0), Variant("shell")});
}

class ReadyFormTest : public FormTest {
protected:
    ReadyFormTest()
    {
        WriteClientIni("936", "[Server Information]\nComputerName=10.0.0.5\nServerPort=211\n");
        manager->Answer("Com_Counter", Variant(DispatchPtr(counter)))
            .Answer("Com_Validator", Variant(DispatchPtr(validator)))
            .Answer("VersionType", Variant(1))
            .Answer("ProductID", Variant(1))
            .Answer("CallHelp", Variant());
        counter->Answer("GetSysInfo", SysInfoOf({{"Sys001", "1"}, {"Sys002", "/"}, {"QVN002", "ACME"}}));
        validator->AnswerEmptyToUnknown();
        validator->Answer("CheckValue", Variant(true))
            .WriteBack("CheckValue", 4,
                       VarArrayOf({Variant("Payables"), Variant(), Variant(), Variant(), Variant("Y")}));
        appServer->AnswerEmptyToUnknown();
        schemes.ServeOn(*appServer);
        RegisterInProcessServer(kAppServerName, appServer);
    }
    ~ReadyFormTest() override { UnregisterInProcessServer(kAppServerName); }

    // A form as the controller makes it: module file and server manager set.
    template <typename F = TfrmTestGene>
    F* NewProgramForm()
    {
        F* form = MakeForm<F>();
        form->SetModuleFileName(kModuleFile);
        return form;
    }
    template <typename F = TfrmTestGene>
    F* StartedForm(const Variant& host = HostArray())
    {
        F* form = NewProgramForm<F>();
        EXPECT_TRUE(form->InitForm(host)) << form->MessageTexts();
        return form;
    }

    std::shared_ptr<RecordingDispatch> counter = RecordingDispatch::Make();
    std::shared_ptr<RecordingDispatch> validator = RecordingDispatch::Make();
    std::shared_ptr<RecordingDispatch> appServer = RecordingDispatch::Make();
    // The user's condition schemes on the application server.
    SchemeStore schemes;
};

}  // namespace qvn::test
