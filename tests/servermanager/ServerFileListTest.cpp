// The server programs qvserver holds, asked for through the server manager as
// the program form asks before it runs one in its own process, and the answer
// read by the module's own parser and updater.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ManagerFixture.h"
#include "platform/AsciiText.h"
#include "update/LoopbackUpdateServer.h"
#include "update/ServerFileInfo.h"
#include "update/TestZip.h"
#include "update/UpdateDownloader.h"
#include "util/FileStamp.h"

namespace fs = std::filesystem;

namespace qvn::test {
namespace {

std::time_t LocalTime(int y, int m, int d, int hh, int mm, int ss)
{
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = m - 1;
    tm.tm_mday = d;
    tm.tm_hour = hh;
    tm.tm_min = mm;
    tm.tm_sec = ss;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

std::string PlaceFile(const std::string& path, const std::string& bytes, std::time_t modified)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    const timespec times[2] = {{modified, 0}, {modified, 0}};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
    return path;
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::time_t ModifiedAt(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mtime : 0;
}

class ServerFileList : public ManagerTest {
protected:
    std::string FileList(const std::string& name) const
    {
        return manager->Call("GetFileList", {VarArrayOf({Variant(name)})}).ToString();
    }
    // The programs folder as the server names it (links resolved), with a trailing '/'.
    std::string HeldFolder() const { return fs::canonical(suite.ProgramFolder()).string() + "/"; }

    const std::time_t built = LocalTime(2024, 3, 5, 6, 7, 8);
    const std::string program = PlaceFile(suite.ProgramFolder() + "VKLB58S.so", "the server's build", built);
};

TEST_F(ServerFileList, AHeldProgramIsDescribedWithItsStampAndFullPath)
{
    for (const char* asked : {"vklb58s.so", "VKLB58S.so", "Vklb58S.SO"}) {
        SCOPED_TRACE(asked);
        const std::string answer = FileList(asked);
        const TServerFileInfo info = ParseServerFileInfo(answer);
        EXPECT_EQ(info.Stamp, "2024/03/05 06:07:08") << answer;
        EXPECT_EQ(ParseFileStamp(info.Stamp), built);
        EXPECT_EQ(info.Path, HeldFolder() + "VKLB58S.so");
        EXPECT_EQ(RemoteFolderOf(info.Path), HeldFolder());
    }
    // A program put there while the server runs is described as it is now.
    const std::time_t rebuilt = LocalTime(2025, 12, 31, 23, 59, 59);
    PlaceFile(program, "a newer build", rebuilt);
    EXPECT_EQ(ParseFileStamp(ParseServerFileInfo(FileList("vklb58s.so")).Stamp), rebuilt);
}

TEST_F(ServerFileList, NamesOfNoProgramItHoldsAnswerNothing)
{
    const TempDir outside;
    PlaceFile(outside.Folder() + "SECRETS.so", "not the server's to describe", built);
    PlaceFile(suite.ProgramFolder() + "notes.txt", "a file of the folder, but no program", built);
    PlaceFile(suite.ProgramFolder() + ".HIDDENS.so", "", built);
    fs::create_directories(suite.ProgramFolder() + "FOLDERS.so");
    fs::create_symlink(outside.Folder() + "SECRETS.so", suite.ProgramFolder() + "LINKS.so");
    const struct Case {
        const char* what;
        std::string name;
    } cases[] = {
        {"empty", ""},
        {"not held", "abc12s.so"},
        {"no server program's name", "notes.txt"},
        {"hidden", ".hiddens.so"},
        {"a folder", "folders.so"},
        {"a link leading out of the folder", "links.so"},
        {"parent", ".."},
        {"itself", "."},
        {"up and out", "../../" + outside.Path().filename().string() + "/SECRETS.so"},
        {"up and back in", "../S_PKG/VKLB58S.so"},
        {"absolute", program},
        {"absolute outside", outside.Folder() + "SECRETS.so"},
        {"a subfolder", "S_PKG/VKLB58S.so"},
        {"backslashes", "..\\S_PKG\\VKLB58S.so"},
        {"a drive", "C:VKLB58S.so"},
        {"trailing separator", "VKLB58S.so/"},
        {"blanks around", " vklb58s.so "},
        {"zero byte inside", std::string("vklb58s.so\0.txt", 15)},
        {"too long a program ID", std::string(33, 'A') + "S.so"},
        {"only the ending", "S.so"},
    };
    for (const Case& c : cases) EXPECT_EQ(FileList(c.name), "") << c.what;
    // A server that holds no programs says so for every name.
    suite.Stop();
    fs::remove_all(suite.ProgramFolder());
    suite.Start();
    auto again = std::make_shared<TServerManager>(suite.Endpoint());
    EXPECT_EQ(again->Call("GetFileList", {VarArrayOf({Variant("vklb58s.so")})}), Variant(AnsiString()));
}

// The updater of a client that keeps its own copy: the server's answer leads
// it to the update server's zip of the held file, and a copy that is the
// server's own file (one machine) is current as it is.
TEST_F(ServerFileList, TheUpdaterFetchesANewerHeldProgramAndKeepsACurrentCopy)
{
    LoopbackUpdateServer updates;
    const TempDir client;
    const std::string registry = client.Write("registry.ini",
                                              "[HKEY_LOCAL_MACHINE\\Software\\PRAVIK\\Zarquel]\nGoAhead=1\n"
                                              "[HKEY_LOCAL_MACHINE\\Software\\PRAVIK\\QVDownLoad]\nBaseURL=" +
                                                  updates.BaseUrl() + "\n");
    const ScopedEnv useRegistry("QVN_REGISTRY", registry);
    const std::string zipPath = "/update" + LowerCaseAscii(HeldFolder()) + "vklb58s.so.zip";
    updates.Serve(zipPath, {200, MakeZip({{"VKLB58S.so", "the server's build"}})});
    const std::string copy = PlaceFile(client.Folder() + "S_PKG/VKLB58S.so", "an older build", built - 86400);

    std::string message;
    EXPECT_TRUE(UpdateServerProgram(FileList("vklb58s.so"), copy, message, false)) << message;
    EXPECT_EQ(ReadBytes(copy), "the server's build");
    EXPECT_EQ(ModifiedAt(copy), built);
    EXPECT_EQ(updates.RequestedPaths(), std::vector<std::string>{zipPath});

    for (const std::string& current : {copy, program}) {
        EXPECT_TRUE(UpdateServerProgram(FileList("vklb58s.so"), current, message, false)) << message;
        EXPECT_EQ(updates.RequestedPaths().size(), 1u) << current;
    }
}

}  // namespace
}  // namespace qvn::test
