// The download library called directly, as the module calls it: stamps
// against local files, downloads from a loopback update server, and zips
// made here, damaged and hostile ones included.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "QVDownLoad.h"
#include "ZipExtract.h"
#include "support/TempDir.h"
#include "update/LoopbackUpdateServer.h"
#include "update/TestZip.h"

namespace fs = std::filesystem;

namespace qvn::test {
namespace {

// The stamp text of a moment, as the server writes it.
std::string StampOf(std::time_t when, const char* format = "%Y/%m/%d %H:%M:%S")
{
    std::tm tm{};
    // Formats in local time so that a stamp lines up, second for second, with the modification
    // time set through SetModified.
    localtime_r(&when, &tm);
    char text[64];
    std::strftime(text, sizeof text, format, &tm);
    return text;
}

void SetModified(const std::string& file, std::time_t when)
{
    // utimensat takes the access time, then the modification time. Both are set to whole seconds
    // so that a stamp one second later is strictly later.
    const timespec times[2] = {{when, 0}, {when, 0}};
    // An ASSERT inside a void helper only leaves the helper; the calling test carries on after a
    // failure here.
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

std::vector<std::string> FilesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    // Names relative to the folder, sorted, so a listing can be compared with an exact vector.
    // Folders are listed as well as files, so any extra folder left behind shows up.
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.push_back(fs::relative(entry.path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(CompareFileToDown, AStampLaterThanTheLocalFileOrAMissingFileCallsForANewCopy)
{
    TempDir dir;
    const std::string local = dir.Write("VKLB58S.so", "old");
    const std::time_t modified = 1709294400;  // 2024-03-01 12:00:00 UTC
    SetModified(local, modified);
    const std::string missing = dir.Folder() + "absent.so";
    struct Case {
        std::string stamp;
        const std::string* file;
        int outdated;
    };
    // Stamps with slashes, with dashes and fractional seconds, or as bare digits are all read. 1
    // asks for a new copy; a stamp equal to or earlier than the file's time gives 0.
    const Case cases[] = {
        {StampOf(modified + 1), &local, 1},
        {StampOf(modified + 1, "%Y-%m-%d %H:%M:%S.250"), &local, 1},
        {StampOf(modified + 1, "%Y%m%d%H%M%S"), &local, 1},
        {StampOf(modified), &local, 0},
        {StampOf(modified - 86400), &local, 0},
        // Empty or malformed stamps keep a file that exists.
        {"", &local, 0},
        {"garbage", &local, 0},
        {"2099/02/30 12:00:00", &local, 0},
        {"2099/03/01 25:00:00", &local, 0},
        {"2099//03/01 12:00:00", &local, 0},
        {"2099/03/01", &local, 0},
        {"", &missing, 1},
        {"2000/01/01 00:00:00", &missing, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompareFileToDown(c.stamp.c_str(), c.file->c_str()), c.outdated) << c.stamp << " " << *c.file;
    // A null stamp or a null file name returns 0, so nothing is downloaded.
    EXPECT_EQ(CompareFileToDown(nullptr, local.c_str()), 0);
    EXPECT_EQ(CompareFileToDown("2030/01/01 00:00:00", nullptr), 0);
    // A folder is no program file: it is replaced by one.
    EXPECT_EQ(CompareFileToDown("", dir.Folder().c_str()), 1);
}

// Each test gets a fresh folder, a loopback server and a local file holding "previous". That file
// is the reference for checking that failures leave it untouched.
class DownloadTest : public ::testing::Test {
protected:
    // The -1 defaults show up when the library never writes an output.
    struct Outcome {
        int Ok = 0;
        int32_t Status = -1;
        int32_t Bytes = -1;
        std::string Message;
    };

    Outcome Download(const std::string& server, const std::string& remote, const char* timeout = "60")
    {
        Outcome out;
        char message[256];
        // Filling with 'X' shows a message that was never written or never terminated.
        std::memset(message, 'X', sizeof message);
        out.Ok = QVDownLoadFileEx(0, server.c_str(), "PRAVIK", timeout, remote.c_str(), local_.c_str(), &out.Status,
                                  message, &out.Bytes, 0);
        out.Message = message;
        return out;
    }

    TempDir dir_;
    LoopbackUpdateServer server_;
    // Members are initialised in declaration order, so dir_ exists before Write runs; declaring
    // local_ above dir_ would break the fixture.
    std::string local_ = dir_.Write("VKLB58S.so.zip", "previous");
};

TEST_F(DownloadTest, FetchesTheRemoteNameBelowTheServersAddressIntoTheLocalFile)
{
    const std::string zip = MakeZip({{"VKLB58S.so", "new library"}});
    // The served path is the remote name under /update/. Its drive letter stays as a folder with
    // the colon dropped, its backslashes become slashes, and the case is kept as given.
    server_.Serve("/update/d/zentor/s_pkg/vklb58s.so.zip", {200, zip});
    const Outcome out = Download(server_.BaseUrl(), "d:\\zentor\\s_pkg\\vklb58s.so.zip");
    EXPECT_EQ(out.Ok, 1) << out.Message;
    EXPECT_EQ(out.Status, 200);
    EXPECT_EQ(out.Bytes, static_cast<int32_t>(zip.size()));
    EXPECT_EQ(out.Message, "");
    EXPECT_EQ(dir_.Read("VKLB58S.so.zip"), zip);
    // Only the target file is in the folder: no temporary or partial copy is left next to it.
    EXPECT_EQ(FilesIn(dir_.Path()), std::vector<std::string>{"VKLB58S.so.zip"});

    // Unix folders and names that need escaping reach the server as they were named.
    server_.Serve("/update/srv/s_pkg/a b%.zip", {200, "x"});
    // The space and the percent sign reach the server's path matching as plain characters.
    EXPECT_EQ(Download(server_.BaseUrl(), "/srv/s_pkg/a b%.zip").Ok, 1);
}

TEST_F(DownloadTest, TheServerAddressComesFromTheLibrarysOwnSettingWhenNoneIsGiven)
{
    // The registry is an ini file located through QVN_REGISTRY. With an empty server argument, the
    // library's section supplies BaseURL.
    const std::string registry = dir_.Write("registry.ini", "[HKEY_LOCAL_MACHINE\\Software\\PRAVIK\\QVDownLoad]\nBaseURL=" +
                                                                server_.BaseUrl() + "\n");
    ScopedEnv env("QVN_REGISTRY", registry);
    server_.Serve("/update/s_pkg/vklb58s.so.zip", {200, "zip bytes"});
    EXPECT_EQ(Download("", "s_pkg\\vklb58s.so.zip").Ok, 1);
    EXPECT_EQ(dir_.Read("VKLB58S.so.zip"), "zip bytes");
}

TEST_F(DownloadTest, EveryFailureLeavesTheLocalFileAsItWasAndNoPartOfTheDownload)
{
    // Pointing the registry at a missing file keeps the "no server address" case from finding an
    // address in any other setting.
    ScopedEnv env("QVN_REGISTRY", dir_.Folder() + "no-registry.ini");
    server_.Serve("/update/refused.zip", {500, "boom"});
    // The third field set to true makes the server hold back its reply, so the 1-second timeout
    // runs out.
    server_.Serve("/update/held.zip", {200, "late", true});
    struct Case {
        const char* what;
        std::string server;
        std::string remote;
        const char* timeout;
        const char* messagePart;
    };
    // messagePart is matched as a substring, so "onnect" fits the message with either
    // capitalisation of connect.
    const Case cases[] = {
        {"not on the server", server_.BaseUrl(), "missing.zip", "60", "404"},
        {"server error", server_.BaseUrl(), "refused.zip", "60", "500"},
        {"no answer in time", server_.BaseUrl(), "held.zip", "1", "timed out"},
        {"nobody listening", LoopbackUpdateServer::UnreachableUrl(), "x.zip", "60", "onnect"},
        {"no server address at all", "", "x.zip", "60", "no update server address"},
        {"not http", "ftp://127.0.0.1/", "x.zip", "60", "not http"},
        {"leaves its folder", server_.BaseUrl(), "s_pkg\\..\\..\\etc\\x.zip", "60", "leaves its folder"},
        {"no name", server_.BaseUrl(), "\\", "60", "no remote file name"},
    };
    for (const Case& c : cases) {
        const Outcome out = Download(c.server, c.remote, c.timeout);
        EXPECT_EQ(out.Ok, 0) << c.what;
        EXPECT_NE(out.Message.find(c.messagePart), std::string::npos) << c.what << ": " << out.Message;
        EXPECT_EQ(dir_.Read("VKLB58S.so.zip"), "previous") << c.what;
        EXPECT_EQ(FilesIn(dir_.Path()), std::vector<std::string>{"VKLB58S.so.zip"}) << c.what;
    }
    // A remote name that climbs out of its folder is refused before any request, so no ".." ever
    // reaches the server.
    for (const std::string& path : server_.RequestedPaths()) EXPECT_EQ(path.find(".."), std::string::npos) << path;
}

TEST_F(DownloadTest, MessagesStayWithinTheCallersBuffer)
{
    char message[300];
    std::memset(message, 'X', sizeof message);
    int32_t status = 0, bytes = 0;
    // A 400-character name makes the 404 message longer than the library writes.
    const std::string remote = std::string(400, 'a') + ".zip";
    EXPECT_EQ(QVDownLoadFileEx(0, server_.BaseUrl().c_str(), "PRAVIK", "60", remote.c_str(), local_.c_str(), &status,
                               message, &bytes, 0),
              0);
    EXPECT_EQ(status, 404);
    // The message is cut to 255 characters plus its terminator. Bytes from index 256 on stay 'X',
    // although the buffer is larger.
    EXPECT_EQ(std::strlen(message), 255u);
    for (size_t i = 256; i < sizeof message; ++i) ASSERT_EQ(message[i], 'X') << i;
    // Null outputs are allowed.
    EXPECT_EQ(QVDownLoadFileEx(0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0), 0);
    // Null arguments return 0 here too.
    EXPECT_EQ(UnZipFilesOrDir(nullptr, nullptr, nullptr, nullptr), 0);
}

// The archive and the destination live in separate folders, so anything written beside the archive
// does not count as unpacked output.
class UnZipTest : public ::testing::Test {
protected:
    struct Outcome {
        int Ok = 0;
        int32_t Files = -1;
        std::string Message;
    };

    Outcome Unzip(const std::string& bytes)
    {
        const std::string zip = work_.Write("archive.zip", bytes);
        Outcome out;
        // Starting from "stale" proves that a success clears the message, which is checked as
        // empty.
        char message[256] = "stale";
        out.Ok = UnZipFilesOrDir(zip.c_str(), dest_.Folder().c_str(), message, &out.Files);
        out.Message = message;
        return out;
    }

    TempDir work_;
    TempDir dest_;
};

TEST_F(UnZipTest, UnpacksFilesAndFoldersOverWhatIsThere)
{
    dest_.Write("VKLB58S.so", "old");
    // "res/" is a folder entry and "res\\de/texts.txt" mixes both separators. Files counts the two
    // file entries, not the folder.
    const Outcome out = Unzip(MakeZip({{"VKLB58S.so", "new"}, {"res/", ""}, {"res\\de/texts.txt", "hallo"}}));
    EXPECT_EQ(out.Ok, 1) << out.Message;
    EXPECT_EQ(out.Files, 2);
    EXPECT_EQ(out.Message, "");
    EXPECT_EQ(dest_.Read("VKLB58S.so"), "new");
    EXPECT_EQ(dest_.Read("res/de/texts.txt"), "hallo");
    EXPECT_EQ(FilesIn(dest_.Path()), (std::vector<std::string>{"VKLB58S.so", "res", "res/de", "res/de/texts.txt"}));
}

// Empty files, one more than an archive may hold.
std::vector<ZipEntry> TooManyEntries()
{
    std::vector<ZipEntry> entries;
    // Entries 0 through kMaxZipEntries make one too many. The true flag is the same one that
    // `stored` below uses.
    for (size_t i = 0; i <= download::kMaxZipEntries; ++i) entries.push_back({"f" + std::to_string(i), "", true});
    return entries;
}

TEST_F(UnZipTest, HostileOrDamagedArchivesWriteNothingAndKeepTheOldFileWhole)
{
    dest_.Write("VKLB58S.so", "old");
    const std::string stored = MakeZip({{"VKLB58S.so", std::string(4000, 'n'), true}});
    // With the 256 MiB bound named in the messages, half plus one is 134217729 bytes. Two such
    // entries declare 268435458 bytes, over the bound, though each one alone fits.
    const auto beyondBound = static_cast<uint32_t>(download::kMaxUnpackedBytes + 1);
    const auto overHalfBound = static_cast<uint32_t>(download::kMaxUnpackedBytes / 2 + 1);
    struct Case {
        const char* what;
        std::string zip;
        const char* messagePart;
    };
    const Case cases[] = {
        {"parent folder", MakeZip({{"VKLB58S.so", "new"}, {"../evil.so", "x"}}), "unsafe entry"},
        {"deep parent", MakeZip({{"VKLB58S.so", "new"}, {"a/../../evil.so", "x"}}), "unsafe entry"},
        {"backslash parent", MakeZip({{"VKLB58S.so", "new"}, {"a\\..\\..\\evil.so", "x"}}), "unsafe entry"},
        {"absolute", MakeZip({{"VKLB58S.so", "new"}, {"/tmp/evil.so", "x"}}), "unsafe entry"},
        {"absolute backslash", MakeZip({{"VKLB58S.so", "new"}, {"\\evil.so", "x"}}), "unsafe entry"},
        {"drive", MakeZip({{"VKLB58S.so", "new"}, {"c:evil.so", "x"}}), "unsafe entry"},
        {"truncated", Truncated(MakeZip({{"VKLB58S.so", std::string(4000, 'n')}})), "not a zip archive"},
        {"not a zip", "plain text, not an archive", "not a zip archive"},
        {"empty file", "", "not a zip archive"},
        {"checksum", WithCorruptData(stored, "VKLB58S.so"), "checksum"},
        // Sizes and counts beyond the bounds are refused from the directory alone.
        {"declares more than the bound", WithDeclaredSize(MakeZip({{"VKLB58S.so", "new"}}), beyondBound),
         "unpacks to more than 256 MiB"},
        {"declared sizes add up beyond the bound",
         WithDeclaredSize(MakeZip({{"VKLB58S.so", "new"}, {"b.so", "x"}}), overHalfBound), "unpacks to more than 256 MiB"},
        {"too many entries", MakeZip(TooManyEntries()), "holds more than 10000 entries"},
        // Headers that lie within the bounds: the data never passes as whole.
        {"holds more than declared", WithDeclaredSize(stored, 100), "checksum"},
        {"stored, holds less than declared", WithDeclaredSize(stored, 5000), "damaged entry"},
        {"deflated, holds less than declared", WithDeclaredSize(MakeZip({{"VKLB58S.so", "new"}}), 1000),
         "damaged entry"},
    };
    // Each case must fail with nothing counted, keep the old file's content, add nothing to the
    // destination, and leave no evil.so above the work folder.
    for (const Case& c : cases) {
        const Outcome out = Unzip(c.zip);
        EXPECT_EQ(out.Ok, 0) << c.what;
        EXPECT_EQ(out.Files, 0) << c.what;
        EXPECT_NE(out.Message.find(c.messagePart), std::string::npos) << c.what << ": " << out.Message;
        EXPECT_EQ(dest_.Read("VKLB58S.so"), "old") << c.what;
        EXPECT_EQ(FilesIn(dest_.Path()), std::vector<std::string>{"VKLB58S.so"}) << c.what;
        EXPECT_FALSE(fs::exists(work_.Path().parent_path() / "evil.so")) << c.what;
    }
}

}  // namespace
}  // namespace qvn::test
