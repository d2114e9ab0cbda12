// The update downloader against a loopback update server with zips made
// here: the upgrade switch, the outdated check, the download and the
// unpacking of the one expected file, Abort/Retry, and the old file kept
// whole on every failure.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "update/LoopbackUpdateServer.h"
#include "update/TestZip.h"
#include "update/UpdateDownloader.h"
#include "update/UpdateAlertLines.h"
#include "vcl/HeadlessDialogHost.h"

namespace fs = std::filesystem;

namespace qvn::test {
namespace {

// The request expected for kNewerInfo: its path D:\Zentor\S_PKG\VKLB58S.so lower-cased below
// /update/, without the drive colon, with slashes, and with .zip added.
constexpr char kRemotePath[] = "/update/d/zentor/s_pkg/vklb58s.so.zip";
// Dated after the 1 January 2024 time the fixture gives the local file, so tests using it expect
// that file to be fetched.
constexpr char kNewerInfo[] = "<Modify>2030/01/01 00:00:00</Modify><Path>D:\\Zentor\\S_PKG\\VKLB58S.so</Path>";

// Sorted so the comparisons do not depend on directory order. directory_iterator throws if the
// folder is missing.
std::vector<std::string> FilesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Folder must end with a separator, because the probe name is appended directly. Returns true only
// when a file could really be created, and the probe is removed again.
bool CanCreateFileIn(const std::string& folder)
{
    const std::string probe = folder + "probe";
    const int fd = ::open(probe.c_str(), O_CREAT | O_WRONLY, 0644);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

// A folder nobody may add files to: read-only permissions, and for a test run
// by root (whom permissions do not stop) the immutable attribute as well.
class ReadOnlyFolder {
public:
    // The immutable attribute is tried only when the permissions alone did not stop a file from
    // being created.
    explicit ReadOnlyFolder(std::string folder) : folder_(std::move(folder))
    {
        ::chmod(folder_.c_str(), 0555);
        if (!CanCreateFileIn(folder_)) return;
        SetImmutable(true);
    }
    ~ReadOnlyFolder()
    {
        // Cleared before the chmod, because an immutable folder's permissions cannot be changed.
        if (immutable_) SetImmutable(false);
        ::chmod(folder_.c_str(), 0755);
    }
    // False when neither measure held, for example when setting the attribute failed. The test
    // then skips.
    bool Effective() const { return !CanCreateFileIn(folder_); }

private:
    void SetImmutable(bool on)
    {
        const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) return;
        int flags = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            // immutable_ follows only a change that succeeded, so the destructor undoes only what
            // was actually done.
            if (::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0) immutable_ = on;
        }
        ::close(fd);
    }

    std::string folder_;
    bool immutable_ = false;
};

class UpdateDownloaderTest : public ::testing::Test {
protected:
    UpdateDownloaderTest()
    {
        // Each test starts with the switch on, and tests change it through SwitchTo.
        SwitchTo("GoAhead=1\n");
        fs::create_directories(dir_.Path() / "tmp");
        local_ = dir_.Write("local/VKLB58S.so", "old library");
        // Gives local midnight on 1 January 2024: tm_mon and tm_hour stay zero, and tm_isdst -1
        // lets mktime decide daylight saving.
        std::tm tm{};
        tm.tm_year = 2024 - 1900;
        tm.tm_mday = 1;
        tm.tm_isdst = -1;
        const std::time_t when = std::mktime(&tm);
        // Access and modification times both get that moment.
        const timespec times[2] = {{when, 0}, {when, 0}};
        ::utimensat(AT_FDCWD, local_.c_str(), times, 0);
    }
    // Resets the dialog host that the interactive tests queue answers on and read dialogs from, so
    // nothing carries into the next test.
    ~UpdateDownloaderTest() override { HeadlessDialogHost().Reset(); }

    // The upgrade switch's key with Values, or no key at all for null.
    void SwitchTo(const char* values, const std::string& baseUrl = {})
    {
        // BaseURL is written whatever Values is. An empty baseUrl means the loopback server.
        std::string body = "[HKEY_LOCAL_MACHINE\\Software\\PRAVIK\\QVDownLoad]\nBaseURL=" +
                           (baseUrl.empty() ? server_.BaseUrl() : baseUrl) + "\n";
        if (values != nullptr) body += "[HKEY_LOCAL_MACHINE\\Software\\PRAVIK\\Zarquel]\n" + std::string(values);
        // The previous variable goes before the new one is made, so the two never exist at once.
        registry_.reset();
        registry_ = std::make_unique<ScopedEnv>("QVN_REGISTRY", dir_.Write("registry.ini", body));
    }

    void ServeZip(const std::vector<ZipEntry>& entries) { server_.Serve(kRemotePath, {200, MakeZip(entries)}); }

    bool Update(const std::string& info, std::string& message, bool interactive = false)
    {
        return UpdateServerProgram(info, local_, message, interactive);
    }

    // Besides the old contents, no other file may sit beside it and TMPDIR must be empty, so no
    // partial download or scratch file stayed behind.
    void ExpectOldFileWholeAndNothingLeftBehind(const std::string& what)
    {
        EXPECT_EQ(dir_.Read("local/VKLB58S.so"), "old library") << what;
        EXPECT_EQ(FilesIn(dir_.Path() / "local"), std::vector<std::string>{"VKLB58S.so"}) << what;
        EXPECT_TRUE(FilesIn(dir_.Path() / "tmp").empty()) << what;
    }

    TempDir dir_;
    LoopbackUpdateServer server_;
    std::unique_ptr<ScopedEnv> registry_;
    // Declared after dir_, because members are built in order and this one needs its folder.
    // registry_ and local_ are filled in the constructor body.
    ScopedEnv temp_{"TMPDIR", dir_.Folder() + "tmp/"};
    std::string local_;
};

TEST_F(UpdateDownloaderTest, AnOutdatedFileIsReplacedByTheExpectedEntryOnly)
{
    // Only VKLB58S.so may land; readme.txt and sub/x.so must not appear in the local folder.
    ServeZip({{"readme.txt", "not for the program folder"}, {"VKLB58S.so", "new library"}, {"sub/x.so", "x"}});
    std::string message = "untouched";
    EXPECT_TRUE(Update(kNewerInfo, message)) << message;
    EXPECT_EQ(dir_.Read("local/VKLB58S.so"), "new library");
    EXPECT_EQ(FilesIn(dir_.Path() / "local"), std::vector<std::string>{"VKLB58S.so"});
    EXPECT_TRUE(FilesIn(dir_.Path() / "tmp").empty()) << "the download is private and removed";
    // The lower-cased remote folder and name, plus ".zip".
    EXPECT_EQ(server_.RequestedPaths(), std::vector<std::string>{kRemotePath});
    // The new copy is current now.
    EXPECT_TRUE(Update(kNewerInfo, message));
    // Still one request: the second call fetched nothing.
    EXPECT_EQ(server_.RequestedPaths().size(), 1u);
}

TEST_F(UpdateDownloaderTest, AMissingLocalFileIsFetchedAndAnEmptyStampKeepsAnExistingOne)
{
    std::string message;
    // No closing tag: the library gets an empty stamp.
    EXPECT_TRUE(Update("<Modify>2030/01/01 00:00:00<Path>D:\\Zentor\\S_PKG\\VKLB58S.so</Path>", message));
    EXPECT_TRUE(Update("Path = 'D:\\Zentor\\S_PKG\\VKLB58S.so'", message));
    EXPECT_TRUE(Update("<Modify>2020/01/01 00:00:00</Modify><Path>D:\\Zentor\\S_PKG\\VKLB58S.so</Path>", message));
    EXPECT_TRUE(server_.RequestedPaths().empty());

    fs::remove(local_);
    // A lower-cased entry name still matches the expected file.
    ServeZip({{"vklb58s.so", "fetched"}});
    // A missing file is fetched even though this info gives no stamp.
    EXPECT_TRUE(Update("Path = 'D:\\Zentor\\S_PKG\\VKLB58S.so'", message)) << message;
    EXPECT_EQ(dir_.Read("local/VKLB58S.so"), "fetched");

    // Without a path the file is looked for at the top of the update server.
    fs::remove(local_);
    // With no Path the remote folder is empty, so only the lower-cased name plus .zip follows
    // /update/.
    server_.Serve("/update/vklb58s.so.zip", {200, MakeZip({{"VKLB58S.so", "from the top"}})});
    EXPECT_TRUE(Update("<Modify>2030/01/01 00:00:00</Modify>", message)) << message;
    EXPECT_EQ(dir_.Read("local/VKLB58S.so"), "from the top");
}

TEST_F(UpdateDownloaderTest, WithoutTheSwitchNothingIsComparedOrFetched)
{
    ServeZip({{"VKLB58S.so", "new library"}});
    // An empty value, 0 and a non-number all leave the switch off. The call still returns true
    // with nothing done.
    for (const char* values : {"", "GoAhead=0\n", "GoAhead=yes\n"}) {
        SwitchTo(values);
        std::string message;
        EXPECT_TRUE(Update(kNewerInfo, message)) << values;
    }
    // Without the key the alert log gets a registry error line, yet the call succeeds.
    SwitchTo(nullptr);
    std::string message;
    EXPECT_TRUE(Update(kNewerInfo, message));
    EXPECT_TRUE(LastUpdateAlertLine().ends_with("] Read Upgrader Registry Error: No UPGRADER_REGISTRY_PATH")) << LastUpdateAlertLine();
    EXPECT_TRUE(server_.RequestedPaths().empty());
    ExpectOldFileWholeAndNothingLeftBehind("switch off");

    // Spaces around the 1 still count as on.
    SwitchTo("GoAhead= 1 \n");
    EXPECT_TRUE(Update(kNewerInfo, message));
    EXPECT_EQ(dir_.Read("local/VKLB58S.so"), "new library");
}

TEST_F(UpdateDownloaderTest, FailuresKeepTheOldFileWholeAndReportTheFileAndTheReason)
{
    // Stored, so WithCorruptData flips a byte of the plain data and only the checksum catches it.
    const std::string stored = MakeZip({{"VKLB58S.so", std::string(3000, 'n'), true}});
    struct Case {
        const char* what;
        int status;
        std::string zip;
        const char* prefix;
        const char* reason;
    };
    // In the oversized case, 0x40000000 is a declared 1 GiB, far above the 11 bytes the entry
    // really holds.
    const Case cases[] = {
        {"not on the server", 404, "", "DownLoad new file[", "HTTP status 404"},
        {"server error", 503, "", "DownLoad new file[", "HTTP status 503"},
        {"truncated zip", 200, Truncated(MakeZip({{"VKLB58S.so", std::string(3000, 'n')}})), "Unzip new file[",
         "not a zip archive"},
        {"corrupt zip", 200, WithCorruptData(stored, "VKLB58S.so"), "Unzip new file[", "checksum"},
        {"other entries only", 200, MakeZip({{"VKLB58T.so", "x"}}), "Unzip new file[", "holds no file VKLB58S.so"},
        {"hostile entry", 200, MakeZip({{"VKLB58S.so", "new"}, {"../../local/VKLB58S.so", "evil"}}), "Unzip new file[",
         "unsafe entry"},
        {"absolute entry", 200, MakeZip({{"VKLB58S.so", "new"}, {local_, "evil"}}), "Unzip new file[", "unsafe entry"},
        {"oversized zip", 200, WithDeclaredSize(MakeZip({{"VKLB58S.so", "new library"}}), 0x40000000u),
         "Unzip new file[", "unpacks to more than"},
    };
    for (const Case& c : cases) {
        // Serve replaces the previous case's answer at the same path.
        server_.Serve(kRemotePath, {c.status, c.zip});
        std::string message;
        EXPECT_FALSE(Update(kNewerInfo, message)) << c.what;
        // Each message starts with the step, the local path in brackets and "] failed. ", then the
        // reason.
        EXPECT_TRUE(message.starts_with(c.prefix + local_ + "] failed. ")) << c.what << ": " << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << c.what << ": " << message;
        // The same message ends the last line of the alert log.
        EXPECT_TRUE(LastUpdateAlertLine().ends_with("] " + message)) << c.what;
        ExpectOldFileWholeAndNothingLeftBehind(c.what);
    }
}

TEST_F(UpdateDownloaderTest, AnUnreachableServerFailsTheDownload)
{
    // A port that was just given back, so nothing listens there.
    SwitchTo("GoAhead=1\n", LoopbackUpdateServer::UnreachableUrl());
    std::string message;
    EXPECT_FALSE(Update(kNewerInfo, message));
    EXPECT_TRUE(message.starts_with("DownLoad new file[" + local_ + "] failed. ")) << message;
    ExpectOldFileWholeAndNothingLeftBehind("unreachable");
}

TEST_F(UpdateDownloaderTest, AReadOnlyTargetFolderFailsTheUnpackingAndKeepsTheOldFile)
{
    ServeZip({{"VKLB58S.so", "new library"}});
    std::string message;
    {
        // The block ends before the checks, so the folder is writable and listable again.
        // GTEST_SKIP returns from inside the block, and the destructor still runs.
        const ReadOnlyFolder readOnly(dir_.Folder() + "local/");
        if (!readOnly.Effective()) GTEST_SKIP() << "this system lets the test write into a read-only folder";
        EXPECT_FALSE(Update(kNewerInfo, message));
    }
    EXPECT_TRUE(message.starts_with("Unzip new file[" + local_ + "] failed. ")) << message;
    ExpectOldFileWholeAndNothingLeftBehind("read-only folder");
}

TEST_F(UpdateDownloaderTest, ANetworkFileIsNotUpdated)
{
    ServeZip({{"VKLB58S.so", "new library"}});
    std::string message;
    const std::string networkFile = "\\\\server\\share\\VKLB58S.so";
    // A path starting with two backslashes is refused before any request is made.
    EXPECT_FALSE(UpdateServerProgram(kNewerInfo, networkFile, message, false));
    EXPECT_EQ(message, "Net File can't update![" + networkFile + "]");
    EXPECT_TRUE(LastUpdateAlertLine().ends_with("] " + message));
    EXPECT_TRUE(server_.RequestedPaths().empty());
}

TEST_F(UpdateDownloaderTest, InteractiveRetryRepeatsTheFailedStepAndAbortGivesUp)
{
    // The first download finds nothing; the person fixes the server and picks Retry.
    HeadlessDialogHost().AnswerNextWith([this](const TMessageDialog&) {
        // The zip is served inside the callback, so the retried download finds it: one 404 request
        // and one success.
        ServeZip({{"VKLB58S.so", "new library"}});
        return mrRetry;
    });
    std::string message;
    EXPECT_TRUE(Update(kNewerInfo, message, true)) << message;
    EXPECT_EQ(dir_.Read("local/VKLB58S.so"), "new library");
    ASSERT_EQ(HeadlessDialogHost().Dialogs().size(), 1u);
    const TShownDialog& box = HeadlessDialogHost().Dialogs()[0];
    EXPECT_EQ(box.DlgType, mtError);
    EXPECT_EQ(box.Buttons, (TMsgDlgButtons{mbAbort, mbRetry}));
    EXPECT_TRUE(box.Text.starts_with("DownLoad new file[" + local_ + "] failed. HTTP status 404")) << box.Text;
    EXPECT_EQ(server_.RequestedPaths().size(), 2u);
}

TEST_F(UpdateDownloaderTest, InteractiveAbortOfTheUnpackingFailsWithItsText)
{
    ServeZip({{"other.so", "x"}});
    // The first failed unpacking gets Retry and the repeat gets Abort, giving two dialogs.
    HeadlessDialogHost().AnswerNext(mrRetry);
    HeadlessDialogHost().AnswerNext(mrAbort);
    std::string message;
    EXPECT_FALSE(Update(kNewerInfo, message, true));
    EXPECT_EQ(message, "Unzip new file[" + local_ + "] failed. the archive holds no file VKLB58S.so");
    ASSERT_EQ(HeadlessDialogHost().Dialogs().size(), 2u);
    // The second dialog shows exactly the returned message.
    EXPECT_EQ(HeadlessDialogHost().Dialogs()[1].Text, message);
    // The unpacking was repeated from the same download.
    EXPECT_EQ(server_.RequestedPaths().size(), 1u);
    ExpectOldFileWholeAndNothingLeftBehind("abort");
}

}  // namespace
}  // namespace qvn::test
