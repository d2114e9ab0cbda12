/*
 * Tests ServerProgramLoader::Run, which loads a server program library, obtains its controller,
 * executes a job variant and unloads the library, reporting the outcome in a ServerRunResult. The
 * ServerProgramDouble library logs each event it sees, so the tests check the order execute,
 * result, freed, unloaded, and use IsLoaded to confirm nothing stays mapped. Libraries that cannot
 * run a job must yield a non-empty error text and an empty result text.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/ServerProgramLoader.h"
#include "support/ServerProgramDouble.h"
#include "support/TempDir.h"

namespace qvn::test {
namespace {

using Events = std::vector<std::string>;

// A three-element array whose middle element is itself an array, so nested arrays and 8-bit texts
// both go through the conversion to an OLE variant.
Variant SmallJob()
{
    VarArray values(0, 1);
    values.Put(0, Variant("202601"));
    values.Put(1, Variant(7));
    VarArray job(0, 2);
    job.Put(0, Variant("ticket"));
    job.Put(1, Variant(values));
    job.Put(2, Variant(1));
    return Variant(job);
}

bool IsLoaded(const std::string& path)
{
    // RTLD_NOLOAD never loads the library, so probing cannot itself keep it mapped; the dlclose
    // releases the reference the probe added.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr) return false;
    dlclose(handle);
    return true;
}

TEST(ServerProgramLoader, RunsTheJobAndAlwaysFreesTheControllerBeforeUnloading)
{
    struct Case {
        const char* name;
        const char* raise;  // nullptr: Execute succeeds
        ServerRunOutcome outcome;
        const char* errorText;
    };
    const Case cases[] = {
        {"succeeds", nullptr, ServerRunOutcome::Succeeded, ""},
        {"raises", "Period 202512 is closed", ServerRunOutcome::Raised, "Period 202512 is closed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        ServerProgramDouble program(dir.Path(), "VKLB58S.so");
        program.AnswerResult("2 balances written");
        if (c.raise) program.RaiseWith(c.raise);

        const ServerRunResult result = ServerProgramLoader::Run(program.Path(), SmallJob());

        EXPECT_EQ(result.Outcome, c.outcome);
        EXPECT_EQ(result.ErrorText, c.errorText);
        // Even when Execute raises, the result text is still fetched and the controller freed
        // before the library is unloaded.
        EXPECT_EQ(result.ResultText.Utf8(), "2 balances written");
        // The job arrives as an OLE variant: 8-bit texts widened, nested arrays too.
        EXPECT_EQ(program.Events(), (Events{"execute [W\"ticket\", [W\"202601\", 7], 1]", "result", "freed", "unloaded"}));
        EXPECT_FALSE(IsLoaded(program.Path()));
    }
}

TEST(ServerProgramLoader, ALibraryThatCannotRunTheJobIsRefusedAndUnloaded)
{
    TempDir dir;
    ServerProgramDouble noController(dir.Path() / "a", "VKLB58S.so");
    noController.CreateNoController();
    // A library without the export: any library but the server program.
    const std::string noExport = (dir.Path() / "NoExport.so").string();
    // A copy of the class fixture library loads but lacks the controller export.
    std::filesystem::copy_file(QVN_TEST_CLASSLIB_DEFAULT, noExport);
    const std::string garbage = dir.Write("b/VKLB58S.so", "not a library");

    struct Case {
        std::string path;
        ServerRunOutcome outcome;
    };
    const Case cases[] = {
        {noController.Path(), ServerRunOutcome::NoController},
        {noExport, ServerRunOutcome::NoExport},
        {garbage, ServerRunOutcome::NotLoaded},
        {(dir.Path() / "missing" / "VKLB58S.so").string(), ServerRunOutcome::NotLoaded},
        {"", ServerRunOutcome::NotLoaded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const ServerRunResult result = ServerProgramLoader::Run(c.path, SmallJob());
        EXPECT_EQ(result.Outcome, c.outcome);
        EXPECT_FALSE(result.ErrorText.empty());
        EXPECT_TRUE(result.ResultText.Utf8().empty());
        if (!c.path.empty()) {
            EXPECT_FALSE(IsLoaded(c.path));
        }
    }
    // A library that creates no controller is still unloaded, and nothing is executed or freed.
    EXPECT_EQ(noController.Events(), (Events{"unloaded"}));
}

}  // namespace
}  // namespace qvn::test
