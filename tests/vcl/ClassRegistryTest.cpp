// The process's class registry: modules register their classes all or none,
// names are unique across modules, and a module removes exactly its own.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "support/ErrorOf.h"
#include "vcl/Button.h"
#include "vcl/ClassRegistry.h"
#include "vcl/Edit.h"
#include "vcl/Form.h"
#include "vcl/Label.h"

namespace qvn::test {
namespace {

// The three classes are made once at namespace scope and handed by value to each registration;
// TLabel is registered in only some tests, so elsewhere it also serves as a name that must not be
// found.
const TComponentClass kButton = ComponentClassOf<TButton>();
const TComponentClass kEdit = ComponentClassOf<TEdit>();
const TComponentClass kLabel = ComponentClassOf<TLabel>();

// Every test's modules are unregistered again, whatever the test did.
class ClassRegistry : public ::testing::Test {
protected:
    // Runs after every test, even one stopped by a failed ASSERT, so a module left registered
    // cannot make the next test's registration collide; unregistering a module that holds nothing
    // is harmless, as the refused-module test relies on.
    ~ClassRegistry() override
    {
        for (const char* module : {"/m/a.so", "/m/b.so"}) UnRegisterModuleClasses(module);
    }
    // Static, so the captureless lambda given to ErrorOf can call it.
    static void Register(const char* module, std::vector<TComponentClass> classes) { RegisterModuleClasses(module, classes); }
};

TEST_F(ClassRegistry, NamesAreFoundWithoutRegardToCaseAndMakeTheirClass)
{
    Register("/m/a.so", {kButton, kEdit});
    // Lookup ignores case: all three spellings reach the same class information.
    for (const char* name : {"TButton", "tbutton", "TBUTTON"}) {
        const TComponentClass* found = GetClass(name);
        ASSERT_NE(found, nullptr) << name;
        EXPECT_EQ(found->Info, &TButton::StaticClassInfo());
    }
    EXPECT_EQ(ClassModule("tedit"), "/m/a.so");

    // The unique_ptr frees the form through FreeComponent, and the edit made below is owned by it,
    // so both go when the test ends.
    std::unique_ptr<TForm, void (*)(TComponent*)> owner(NewForm<TForm>(nullptr), &FreeComponent);
    // FindClass, unlike GetClass, throws EClassNotFound for an unknown name; Create builds the
    // class with the given owner.
    TComponent* edit = FindClass("TEdit").Create(owner.get());
    EXPECT_EQ(edit->ClassName(), "TEdit");
    EXPECT_EQ(edit->Owner(), owner.get());

    // The match is on the whole name: an empty name and a registered name with a suffix both miss.
    for (const char* unknown : {"TLabel", "", "TButton2"}) {
        EXPECT_EQ(GetClass(unknown), nullptr) << unknown;
        EXPECT_EQ(ClassModule(unknown), "") << unknown;
    }
    EXPECT_EQ(ErrorOf<EClassNotFound>([] { FindClass("TLabel"); }), "Class TLabel not found");
}

TEST_F(ClassRegistry, AModuleWhoseNamesAreTakenIsRefusedAsAWhole)
{
    Register("/m/a.so", {kButton});
    // The clash is found before anything of b.so is added: TLabel, listed ahead of TButton, is
    // absent afterwards.
    EXPECT_EQ(ErrorOf<EPackageError>([] { Register("/m/b.so", {kLabel, kButton, kEdit}); }),
              "Cannot load module /m/b.so: it contains class TButton, which is also contained in module /m/a.so");
    EXPECT_EQ(GetClass("TLabel"), nullptr) << "nothing of the refused module stays";
    EXPECT_EQ(GetClass("TEdit"), nullptr);
    EXPECT_EQ(ClassModule("TButton"), "/m/a.so");

    // Unloading the refused module takes nothing of the first one's.
    UnRegisterModuleClasses("/m/b.so");
    EXPECT_EQ(ClassModule("TButton"), "/m/a.so");
}

TEST_F(ClassRegistry, AModuleRemovesExactlyItsOwnClasses)
{
    Register("/m/a.so", {kButton, kEdit});
    // The same module naming its own class again is no clash and raises nothing.
    Register("/m/a.so", {kButton});  // again, by the same module: nothing changes
    Register("/m/b.so", {kLabel});
    auto names = RegisteredClassNames();
    // Sorted because the order RegisteredClassNames returns is not relied on.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"TButton", "TEdit", "TLabel"}));

    UnRegisterModuleClasses("/m/a.so");
    EXPECT_EQ(GetClass("TButton"), nullptr);
    EXPECT_EQ(GetClass("TEdit"), nullptr);
    EXPECT_EQ(ClassModule("TLabel"), "/m/b.so");

    // Its names are free again.
    Register("/m/b.so", {kButton});
    EXPECT_EQ(ClassModule("TButton"), "/m/b.so");
}

}  // namespace
}  // namespace qvn::test
