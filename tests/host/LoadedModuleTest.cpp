// The built module of each edition, loaded by path as the shell loads it and
// driven only through the shell's header.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "VKLB58C/Controller.h"
#include "host/ShellHost.h"
#include "platform/Exceptions.h"
#include "support/Robot.h"
#include "support/VariantPrinting.h"

namespace qvn::test {
namespace {

class LoadedController : public ModuleEditionTest {
protected:
    std::vector<Notification> From(Controller* sender, std::initializer_list<int32_t> codes)
    {
        std::vector<Notification> out;
        for (int32_t code : codes) out.push_back({code, sender});
        return out;
    }
};

TEST_P(LoadedController, ModuleIsNamedForTheProgramInItsOwnEditionFolder)
{
    const std::filesystem::path path(module->Path());
    EXPECT_EQ(path.filename(), "VKLB58C.so");
    EXPECT_EQ(path.parent_path().filename(), GetParam().name);
}

TEST_P(LoadedController, ExportsOnlyGetController)
{
    EXPECT_TRUE(module->Defines("GetController"));
    for (const char* internal : {"_ZN3qvn18DLLControllerClassE", "_ZN3qvn17frmBaseBatchClassE",
                                 "_ZN3qvn13TDLLBTCtrller6CreateEv", "_ZN3qvn23RegisterBatchControllerEv"})
        EXPECT_EQ(module->Symbol(internal), nullptr) << internal;
    // The exception's type information is the platform package's, one per process.
    EXPECT_FALSE(module->Defines("_ZTIN3qvn9ExceptionE"));

    const auto names = module->ExportedNames();
    if (names.empty()) GTEST_SKIP() << "nm is not available";
    EXPECT_EQ(names, std::set<std::string>{"GetController"});
}

TEST_P(LoadedController, EveryCallGivesAnotherController)
{
    auto second = module->NewController();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second.get(), controller.get());
    EXPECT_TRUE(second->IsReleased());
}

TEST_P(LoadedController, EveryOperationWithoutAFormAnswersNeutrally)
{
    controller->Server = Variant(u8"server manager");
    WideString version(u8"kept");
    controller->GetVersion(version);
    EXPECT_EQ(version, WideString(u8"kept"));
    EXPECT_EQ(controller->GetVisible(), 0);
    controller->SetVisible(-1);
    EXPECT_EQ(controller->GetVisible(), 0);
    EXPECT_EQ(controller->GetHandle(), 0u);
    for (const Variant& params : {Variant::Null(), Variant(), Variant(3), VarArrayOf({false, 1})})
        EXPECT_EQ(controller->SetParams(params), -1) << VarDebugText(params);
    EXPECT_EQ(controller->SetParam(5, 1), -1);
    EXPECT_EQ(controller->SetParam(0, 1), -1);
    Variant modal;
    controller->ShowModal(modal);
    EXPECT_EQ(modal, Variant(2));
    controller->FreeForm();
    Variant info = "kept";
    EXPECT_EQ(controller->GetInfo(info), -1);
    EXPECT_EQ(info, Variant("kept"));
    EXPECT_TRUE(controller->IsReleased());
    controller->Reserved();
    EXPECT_TRUE(shell.received.empty()) << "none of these is a notification";
    EXPECT_EQ(controller->Server, Variant(u8"server manager"));
    EXPECT_EQ(controller->ExitCode, 0);
    EXPECT_TRUE(controller->ResultData.IsEmpty());
}

TEST_P(LoadedController, NotificationsCarryTheControllerAsSender)
{
    Controller* c = controller.get();
    c->DoCreate(nullptr);
    c->DoShow(nullptr);
    c->DoHide(nullptr);
    c->DoCustomEvent(nullptr);
    c->Notify(7, c);
    // Without a form there is nothing being destroyed, so DoDestroy is silent.
    c->DoDestroy(nullptr);
    EXPECT_EQ(shell.received, From(c, {256, 272, 288, 320, 7}));

    // Without a handler the same calls do nothing at all.
    c->OnNotify = {};
    c->DoCreate(nullptr);
    c->DoCustomEvent(nullptr);
    EXPECT_EQ(shell.received.size(), 5u);
}

TEST_P(LoadedController, InitFormMakesTheJobFormWhichRefusesALoginItCannotUse)
{
    // Without a server manager no host parameter array gets the form started; the
    // shell hears a refusal, never an exception, and one form is made for them all.
    Robot robot;
    for (const Variant& params : {VarArrayOf({"ADMIN", "C01", "ERPDB", 0, "shell"}), VarArrayOf({"ADMIN"}),
                                  Variant::Null(), Variant(), Variant(42)}) {
        robot.ExpectErrorDialog();
        int32_t answer = 0;
        EXPECT_NO_THROW(answer = controller->InitForm(params)) << VarDebugText(params);
        EXPECT_EQ(answer, -1) << VarDebugText(params);
    }
    EXPECT_EQ(shell.received, From(controller.get(), {256}));
    controller->FreeForm();
    EXPECT_EQ(shell.received, From(controller.get(), {256, 304}));
}

INSTANTIATE_TEST_SUITE_P(Editions, LoadedController,
                         ::testing::Values(ModuleEdition{"full", QVN_MODULE_FULL}, ModuleEdition{"basic", QVN_MODULE_BASIC}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qvn::test
