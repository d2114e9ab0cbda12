// A direct run whose server library must first come from the update server:
// the program form finds no current copy in its work folders, the update
// server holds a newer one, and the downloader brings it into the "S_PKG"
// work folder over HTTP as a zip made here. The library that arrives is then
// loaded and runs the job. A broken update keeps the copy there whole.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "batch/BatchFormFixture.h"
#include "update/LoopbackUpdateServer.h"
#include "update/TestZip.h"
#include "vcl/BitBtn.h"

namespace fs = std::filesystem;

namespace qvn::test {
namespace {

using ::testing::HasSubstr;

constexpr char kZipPath[] = "/update/d/zentor/s_pkg/vklb58s.so.zip";
constexpr char kServerFile[] = "<Modify>2030/01/01 00:00:00</Modify><Path>D:\\Zentor\\S_PKG\\VKLB58S.so</Path>";

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class ServerProgramDownloadTest : public BatchFormTest {
protected:
    ServerProgramDownloadTest()
    {
        UseLocalServer();
        // The work folder holds no copy; the server package folder is where updates go.
        fs::remove(program->Path());
        install.WriteFile("server/ZentorS.ini",
                          "[WorkDLLPath]\n1=" + install.Folder("work") + "/\n2=" + packageFolder + "\n");
        install.WriteRegistry("ClientPath=%DIR%client\nServerPath=%DIR%server\n"
                              "[HKEY_LOCAL_MACHINE\\Software\\PRAVIK\\Zarquel]\nGoAhead=1\n"
                              "[HKEY_LOCAL_MACHINE\\Software\\PRAVIK\\QVDownLoad]\nBaseURL=" +
                              server.BaseUrl() + "\n");
        manager->Answer("GetFileList", Variant(kServerFile));
        fs::remove(downloaded.Path());
    }

    // A copy of the library already in the package folder, dated before the server's.
    void PlaceOldCopy(const std::string& bytes)
    {
        std::ofstream(downloaded.Path(), std::ios::binary) << bytes;
        fs::last_write_time(downloaded.Path(), fs::file_time_type::clock::now() - std::chrono::hours(24 * 365));
    }

    TfrmTestBatch* RunDirectly()
    {
        auto* form = Started();
        robot.Click(form->btnQuery);
        return form;
    }

    std::string packageFolder = install.Folder("pkg/S_PKG") + "/";
    LoopbackUpdateServer server;
    // Where the library arrives; it records its runs beside itself.
    ServerProgramDouble downloaded{install.Folder("pkg/S_PKG"), "VKLB58S.so"};
    const std::string library = ReadBytes(ServerProgramDouble::SourceLibrary());
};

TEST_F(ServerProgramDownloadTest, AMissingOrOutdatedLibraryIsFetchedIntoThePackageFolderAndRuns)
{
    struct Case {
        const char* name;
        const char* oldCopy;  // in the package folder before the run; null: none anywhere
    };
    const Case cases[] = {{"missing", nullptr}, {"outdated", "an older library"}};
    server.Serve(kZipPath, {200, MakeZip({{"VKLB58S.so", library}})});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(downloaded.Path());
        if (c.oldCopy) PlaceOldCopy(c.oldCopy);
        downloaded.AnswerResult("12 balances");
        appServer->ClearCalls();
        auto* form = RunDirectly();

        EXPECT_EQ(ReadBytes(downloaded.Path()), library);
        EXPECT_FALSE(fs::exists(install.Folder("work") + "/VKLB58S.so")) << "the update goes to the package folder";
        EXPECT_EQ(downloaded.LastJob(), "[W\"20240301091500\", W\"C01\", W\"ADMIN\", [1..3: W\"月结\", W\"N\", W\"\"], "
                                        "W\"QVNDB\", W\"202403010001\", " + std::to_string(form->ProductID()) + "]");
        EXPECT_EQ(downloaded.Events().back(), "unloaded");
        ASSERT_NE(robot.LastDialog(), nullptr);
        EXPECT_EQ(robot.LastDialog()->DlgType, mtInformation);
        EXPECT_EQ(LastStatusText(), "12 balances; ");
        FreeComponent(form);
    }
    EXPECT_EQ(server.RequestedPaths(), (std::vector<std::string>{kZipPath, kZipPath}));

    // Now current: the next run takes it as it is.
    auto* form = RunDirectly();
    EXPECT_EQ(server.RequestedPaths().size(), 2u);
    EXPECT_EQ(robot.LastDialog()->DlgType, mtInformation);
    FreeComponent(form);
}

TEST_F(ServerProgramDownloadTest, ABrokenUpdateKeepsTheOldCopyWholeAndTheRunFailsWithTheReason)
{
    struct Case {
        const char* name;
        bool unreachable;
        std::string zip;
        const char* failure;
    };
    const std::string zip = MakeZip({{"VKLB58S.so", std::string(4000, 'n'), true}});
    const Case cases[] = {
        {"corrupt zip", false, WithCorruptData(zip, "VKLB58S.so"), "Unzip new file["},
        {"truncated zip", false, Truncated(zip), "Unzip new file["},
        {"unreachable server", true, "", "DownLoad new file["},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        appServer->ClearCalls();
        robot.Host().Reset();
        PlaceOldCopy(library);
        if (c.unreachable)
            install.WriteRegistry("ClientPath=%DIR%client\nServerPath=%DIR%server\n"
                                  "[HKEY_LOCAL_MACHINE\\Software\\PRAVIK\\Zarquel]\nGoAhead=1\n"
                                  "[HKEY_LOCAL_MACHINE\\Software\\PRAVIK\\QVDownLoad]\nBaseURL=" +
                                  LoopbackUpdateServer::UnreachableUrl() + "\n");
        else
            server.Serve(kZipPath, {200, c.zip});
        const std::string expected = std::string(c.failure) + downloaded.Path() + "] failed.";
        // The Abort/Retry box names the file and the step, and the person
        // gives up; the run's failure message names them too.
        for (int i = 0; i < 2; ++i)
            robot.AnswerNextDialogWith([&](const TMessageDialog& dialog) -> TModalResult {
                EXPECT_THAT(dialog.Text, HasSubstr(expected));
                for (const TDialogButton& button : dialog.Buttons)
                    if (button.Kind == mbAbort) return mrAbort;
                return mrOk;
            });
        auto* form = RunDirectly();

        EXPECT_EQ(ReadBytes(downloaded.Path()), library) << "the old copy is whole";
        EXPECT_EQ(downloaded.Events(), std::vector<std::string>{}) << "nothing ran";
        // Asked once: a copy given up is not fetched again from the same folder.
        ASSERT_EQ(robot.Dialogs().size(), 2u);
        EXPECT_EQ(robot.Dialogs()[0].ButtonNames, (std::vector<std::string>{"Abort", "Retry"}));
        EXPECT_EQ(robot.LastDialog()->DlgType, mtError);
        EXPECT_THAT(robot.LastDialog()->Text, HasSubstr("有问题! 原因: \r"));
        EXPECT_THAT(robot.LastDialog()->Text, HasSubstr(expected));
        // A failed run reports no status: the server records the job failed once
        // its client could no longer be running it.
        EXPECT_EQ(LastStatusText(), "<none>");
        EXPECT_EQ(form->ExitCode(), 1);
        FreeComponent(form);
    }
}

}  // namespace
}  // namespace qvn::test
