// The downloader without its library, or with one that lacks a function:
// the library's own wording, a line in the alert log, the old file whole.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Format.h"
#include "support/TempDir.h"
#include "update/UpdateDownloader.h"
#include "update/UpdateAlertLines.h"

namespace qvn::test {
namespace {

TEST(DownloadLibrary, AMissingFunctionFailsTheUpdateWithItsName)
{
    TempDir dir;
    const ScopedEnv registry("QVN_REGISTRY", dir.Write("registry.ini", "[HKEY_LOCAL_MACHINE\\Software\\PRAVIK\\Zarquel]\n"
                                                                       "GoAhead=1\n"));
    const ScopedEnv temp("TMPDIR", dir.Folder() + "tmp/");
    std::filesystem::create_directories(dir.Path() / "tmp");
    const std::string local = dir.Write("local/VKLB58S.so", "old library");
    std::string message;
    EXPECT_FALSE(UpdateServerProgram("<Modify>2030/01/01 00:00:00</Modify><Path>/srv/VKLB58S.so</Path>", local,
                                     message, false));
    EXPECT_EQ(message, Format(QVN_EXPECTED_UPDATE_MESSAGE, {local}));
    EXPECT_TRUE(LastUpdateAlertLine().ends_with("] " + message)) << LastUpdateAlertLine();
    EXPECT_EQ(dir.Read("local/VKLB58S.so"), "old library");
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path() / "tmp"));
}

}  // namespace
}  // namespace qvn::test
