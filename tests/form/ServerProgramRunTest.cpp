/*
 * Tests how a server program runs. BuildServerJob lays out the job array by program type,
 * ServerJobNumber derives a job number and ServerProgramFileName a library name. LocateServerDLL
 * picks a folder from the configured work folders. RunServerDLL loads the library through a
 * double, passes the job and records what the library reported. Each run case writes its own
 * work-folder list into the server ini first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "form/FormFixture.h"
#include "platform/ServerJob.h"
#include "support/ServerProgramDouble.h"

namespace qvn::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

TEST(ServerJob, ArraysByProgramType)
{
    ServerJobFields f;
    f.Ticket = "20260105123456";
    f.Extra = "";
    f.CompanyCode = "C01";
    f.UserID = "ADMIN";
    f.CompanyDB = "DEMO";
    VarArray values(1, 2);
    values.Put(1, Variant("202601"));
    values.Put(2, Variant("Y"));
    f.Values = Variant(values);
    f.Mode = 1;
    f.ProductID = 3;
    f.CaptionsRequested = true;
    f.UICodePage = "950";
    struct Case {
        const char* programType;
        const char* expected;
    };
    // Type "p" yields 12 elements: ticket, extra, company, user, database, values, mode, the
    // upper-cased type, job number, product, the captions flag as 1, and the UI code page. Type
    // "b" yields 7 elements in a different order and without the extra, mode and code page.
    const Case cases[] = {
        {"p", "[\"20260105123456\", \"\", \"C01\", \"ADMIN\", \"DEMO\", [1..2: \"202601\", \"Y\"], 1, \"P\", "
              "\"202601050001\", 3, 1, \"950\"]"},
        {"b", "[\"20260105123456\", \"C01\", \"ADMIN\", [1..2: \"202601\", \"Y\"], \"DEMO\", \"202601050001\", 3]"},
    };
    for (const Case& c : cases) {
        f.ProgramType = c.programType;
        EXPECT_EQ(VarDebugText(BuildServerJob(f)), c.expected) << c.programType;
    }
    // A short ticket keeps what it has.
    EXPECT_EQ(ServerJobNumber("ERR"), "ERR0001");
    // Worked numbers: the first eight characters are kept and a four-digit sequence is appended.
    // The sequence defaults to 1, so "20260105123456" gives "202601050001", and 12 gives "0012". A
    // shorter ticket such as "ERR" is kept whole.
    EXPECT_EQ(ServerJobNumber("00000042ABC", 12), "000000420012");  // a later run of a periodic job
    // The library name is the program name plus "S.so".
    EXPECT_EQ(ServerProgramFileName("VKLB58"), "VKLB58S.so");
}

// Work folders a, b and c under the installation; the update switch is off,
// so a located library is taken as it is.
class ServerProgramRunTest : public FormTest {
protected:
    ServerProgramRunTest()
    {
        // GetFileList answers an empty string, so the server manager supplies no file list.
        manager->On("GetFileList", [](std::span<Variant>) -> Variant { return Variant(""); });
    }

    // The trailing slash matters because the expected path is the folder text followed directly by
    // the file name.
    std::string Folder(const char* name) const { return install.Folder(name) + "/"; }

    void WriteWorkFolders(const std::string& lines)
    {
        // Each line has the form "n=<folder>" under [WorkDLLPath].
        install.WriteFile("server/ZentorS.ini", "[WorkDLLPath]\n" + lines);
    }

    bool Run(TfrmBaseGene* form)
    {
        // The values array is one-based with a single element and shows up as [1..1: ...] in the
        // job.
        VarArray values(1, 1);
        values.Put(1, Variant("202601"));
        return form->RunServerDLL("20260105123456", "VKLB58", "", "C01", "ADMIN", "RazariDavuzevO.dmReportCounter", "P",
                                  "DEMO", Variant(values), 1, "step");
    }
};

TEST_F(ServerProgramRunTest, LocatesTheCurrentCopyElseTheServerPackageFolder)
{
    struct Case {
        const char* name;
        std::vector<std::string> folders;
        std::optional<std::string> presentIn;  // folder holding a copy
        std::string expectedFolder;
    };
    // A folder holding a copy wins, even over an s_pkg folder listed before it. With no copy
    // anywhere, the first folder named s_pkg is taken ahead of a later S_PKG. With no copy and no
    // such folder, the first folder is taken.
    const Case cases[] = {
        {"present in the first", {Folder("a"), Folder("b/S_PKG")}, Folder("a"), Folder("a")},
        {"present in neither, fallback s_pkg", {Folder("a"), Folder("b/s_pkg"), Folder("c/S_PKG")}, std::nullopt,
         Folder("b/s_pkg")},
        {"present in neither, no s_pkg", {Folder("a"), Folder("b")}, std::nullopt, Folder("a")},
        {"present in the second", {Folder("a/S_PKG"), Folder("b")}, Folder("b"), Folder("b")},
    };
    auto* form = MakeForm();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing a and b each pass keeps the previous case's copy from being found; c never gets
        // one.
        std::filesystem::remove_all(install.Folder("a"));
        std::filesystem::remove_all(install.Folder("b"));
        // WriteFile takes a path relative to the installation, so the installation folder prefix
        // is cut off.
        if (c.presentIn) install.WriteFile(c.presentIn->substr(install.Dir().Folder().size()) + "VKLB58S.so", "x");
        std::string path;
        EXPECT_TRUE(form->LocateServerDLL("VKLB58", c.folders, path));
        EXPECT_EQ(path, c.expectedFolder + "VKLB58S.so");
    }
    // With no folders the lookup fails, and the output is cleared even though it held a value.
    std::string path = "stale";
    EXPECT_FALSE(form->LocateServerDLL("VKLB58", {}, path));
    EXPECT_EQ(path, "");
    // The server manager is asked for the file by its lower-case name.
    const auto asked = manager->CallsTo("GetFileList");
    ASSERT_FALSE(asked.empty());
    // The file name is sent lower-cased inside a one-element array.
    EXPECT_EQ(VarDebugText(asked.back().args.at(0)), "[\"vklb58s.so\"]");
}

TEST_F(ServerProgramRunTest, RunsTheJobAndRecordsWhatTheLibrarySaid)
{
    struct Case {
        const char* name;
        const char* raise;
        bool expected;
        std::vector<std::string> recorded;
    };
    // When the library raises, the run fails, yet its result text is still recorded, after the
    // raised message.
    const Case cases[] = {
        {"succeeds", nullptr, true, {"12 balances written"}},
        {"raises", "Period closed", false, {"Period closed", "12 balances written"}},
    };
    auto* form = MakeForm();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteWorkFolders("1=" + Folder("first") + "\n2=" + Folder("pkg/S_PKG") + "\n");
        ServerProgramDouble program(install.Folder("pkg/S_PKG"), "VKLB58S.so");
        program.AnswerResult("12 balances written");
        if (c.raise) program.RaiseWith(c.raise);
        form->ShowMessageString("");

        EXPECT_EQ(Run(form), c.expected);

        // The library receives the 12-element "p" layout with every string wide. The captions flag
        // is 0 here, and the code page is the fixture's 936.
        EXPECT_EQ(program.LastJob(),
                  "[W\"20260105123456\", W\"\", W\"C01\", W\"ADMIN\", W\"DEMO\", [1..1: W\"202601\"], 1, W\"P\", "
                  "W\"202601050001\", " +
                      std::to_string(form->ProductID()) + ", 0, W\"936\"]");
        // The library is unloaded last, whether it succeeded or raised.
        EXPECT_EQ(program.Events().back(), "unloaded");
        for (const std::string& text : c.recorded) EXPECT_THAT(form->MessageTexts(), HasSubstr(text));
        if (c.recorded.size() == 2) {
            EXPECT_LT(form->MessageTexts().find(c.recorded[0]), form->MessageTexts().find(c.recorded[1]));
        }
    }
}

TEST_F(ServerProgramRunTest, AMissingOrBrokenLibraryIsAFailedRun)
{
    struct Case {
        const char* name;
        std::string content;  // empty: no file at all
    };
    // A file that is absent and a file that is not a library both end the run with E;-1.
    const Case cases[] = {{"missing", ""}, {"not a library", "garbage"}};
    auto* form = MakeForm();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteWorkFolders("1=" + Folder("only") + "\n");
        // The folder is removed each pass, so the garbage file of one case cannot remain for
        // another.
        std::filesystem::remove_all(install.Folder("only"));
        if (!c.content.empty()) install.WriteFile("only/VKLB58S.so", c.content);
        form->ShowMessageString("");
        EXPECT_FALSE(Run(form));
        EXPECT_THAT(form->MessageCodes(), HasSubstr("E;-1"));
    }
}

}  // namespace
}  // namespace qvn::test
