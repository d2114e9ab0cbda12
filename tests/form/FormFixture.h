#pragma once
// What a program form needs around it in a test: an installation with a
// client configuration, a robot answering its dialogs, and a recording
// server manager whose message table the test fills.

#include <map>
#include <memory>
#include <string>

#include "form/BaseGene.h"
#include "support/RecordingDispatch.h"
#include "support/VariantPrinting.h"
#include "support/Robot.h"
#include "support/ZentorFixture.h"
#include "vcl/VclTestKit.h"

namespace qvn::test {

class FormTest : public VclTest {
protected:
    FormTest()
    {
        WriteClientIni("936", "");
        manager->On("GetMessage", [this](std::span<Variant> args) -> Variant {
            const std::string key = args[0].ToString() + ";" + args[1].ToString();
            const auto it = messages.find(key);
            return it != messages.end() ? it->second : Variant("text of " + key);
        });
    }

    // The client configuration: user-interface code page and the [Server] keys.
    void WriteClientIni(const std::string& uiCodePage, const std::string& serverSection)
    {
        install.WriteFile("client/ZentorC.ini",
                          "[CodePage]\nUICodePage=" + uiCodePage + "\n" + serverSection);
    }

    template <typename F = TfrmBaseGene>
    F* MakeForm(bool withManager = true)
    {
        F* form = NewForm<F>(Application);
        if (withManager) form->ServerManager() = Variant(DispatchPtr(manager));
        return form;
    }

    ZentorInstall install;
    Robot robot;
    std::shared_ptr<RecordingDispatch> manager = RecordingDispatch::Make();
    // Message templates by "T;code"; unknown ones answer "text of T;code".
    std::map<std::string, Variant> messages;
};

}  // namespace qvn::test
