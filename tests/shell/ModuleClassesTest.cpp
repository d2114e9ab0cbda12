// The module of each edition registers its controls with the process's one
// class registry while it is loaded; the shell makes them by name, and they
// are of the shell's own component classes. A second edition in the same
// process is refused: its classes would take names already taken.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

#include "VKLB58C/Controller.h"
#include "host/ShellHost.h"
#include "platform/Exceptions.h"
#include "vcl/ClassInfo.h"
#include "vcl/ClassRegistry.h"
#include "vcl/Control.h"
#include "vcl/Form.h"
#include "vcl/GroupBox.h"
#include "vcl/PropAccess.h"

namespace qvn::test {
namespace {

class ModuleClasses : public ::testing::TestWithParam<ModuleEdition> {};

TEST_P(ModuleClasses, AreRegisteredWhileTheModuleIsLoaded)
{
    EXPECT_EQ(GetClass("TSelectPanel"), nullptr);
    {
        auto module = LoadedModule::Load(GetParam().path);
        ASSERT_NE(module, nullptr);
        EXPECT_EQ(ClassModule("tselectpanel"), GetParam().path);
        for (const char* name : {"TSelectPanel", "TGSpeedButton", "TF2Button", "TDBLabel", "TBitCheckBox"})
            EXPECT_NE(GetClass(name), nullptr) << name;

        // Made by name on a form of the shell: one class information and one
        // type information per class and process.
        std::unique_ptr<TForm, void (*)(TComponent*)> host(NewForm<TForm>(nullptr), &FreeComponent);
        TComponent* panel = FindClass("TSelectPanel").Create(host.get());
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->ClassName(), "TSelectPanel");
        EXPECT_TRUE(panel->ClassInfo().InheritsFrom(TGroupBox::StaticClassInfo()));
        EXPECT_NE(dynamic_cast<TGroupBox*>(panel), nullptr);
        EXPECT_EQ(panel->Owner(), host.get());
        host.reset();  // frees the panel while its code is still there

        // The labelled edits are the full edition's only.
        EXPECT_EQ(GetClass("TQvBtnDBEdit") != nullptr, std::string(GetParam().name) == "full");
    }
    EXPECT_EQ(GetClass("TSelectPanel"), nullptr) << "unloading removes the module's classes";
    EXPECT_THROW(FindClass("TSelectPanel"), EClassNotFound);
}

TEST_P(ModuleClasses, ExceptionsFromTheModuleAreTheShellsTypes)
{
    auto module = LoadedModule::Load(GetParam().path);
    ASSERT_NE(module, nullptr);
    std::unique_ptr<TForm, void (*)(TComponent*)> host(NewForm<TForm>(nullptr), &FreeComponent);
    TComponent* panel = FindClass("TSelectPanel").Create(host.get());
    // The module's own setter refuses an object of another class than the property's.
    const TPropInfo* words = FindPropInfo(panel, "BeginWords");
    ASSERT_NE(words, nullptr);
    ASSERT_NE(words->SetObject, nullptr);
    try {
        words->SetObject(panel, host.get());
        ADD_FAILURE() << "a form was taken for a string list";
    } catch (const std::exception& e) {
        EXPECT_EQ(typeid(e), typeid(EPropertyError));
        EXPECT_NE(dynamic_cast<const Exception*>(&e), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Editions, ModuleClasses,
                         ::testing::Values(ModuleEdition{"full", QVN_MODULE_FULL}, ModuleEdition{"basic", QVN_MODULE_BASIC}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first edition loaded keeps the process; the second starts only once the
// first is unloaded.
TEST(Editions, SecondEditionInTheSameProcessIsRefused)
{
    auto full = LoadedModule::Load(QVN_MODULE_FULL);
    ASSERT_NE(full, nullptr);
    {
        auto basic = LoadedModule::Load(QVN_MODULE_BASIC);
        ASSERT_NE(basic, nullptr);
        try {
            basic->NewController();
            ADD_FAILURE() << "the second edition made a controller";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), std::string("Cannot load module ") + QVN_MODULE_BASIC +
                                       ": it contains class TBitCheckBox, which is also contained in module " +
                                       QVN_MODULE_FULL);
        }
        EXPECT_EQ(ClassModule("TSelectPanel"), QVN_MODULE_FULL) << "the refused module took no class";
    }
    EXPECT_EQ(ClassModule("TSelectPanel"), QVN_MODULE_FULL) << "unloading the refused module removed nothing";
    EXPECT_NE(full->NewController(), nullptr);

    full.reset();
    auto basic = LoadedModule::Load(QVN_MODULE_BASIC);
    ASSERT_NE(basic, nullptr);
    EXPECT_NE(basic->NewController(), nullptr);
    EXPECT_EQ(ClassModule("TSelectPanel"), QVN_MODULE_BASIC);
}

}  // namespace
}  // namespace qvn::test
