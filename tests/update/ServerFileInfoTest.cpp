// The server's file description in both forms, the folder part of its path,
// and the folder texts the downloader builds names from.

#include <gtest/gtest.h>

#include "update/ServerFileInfo.h"
#include "update/UpdateDownloader.h"

namespace qvn {
namespace {

TEST(ServerFileInfo, ReadsStampAndPathInEitherFormTaggedFirst)
{
    struct Case {
        const char* info;
        const char* stamp;
        const char* path;
    };
    const Case cases[] = {
        {"<Modify>2024/03/01 12:00:00</Modify><Path>D:\\S_PKG\\VKLB58S.DLL</Path>", "2024/03/01 12:00:00",
         "D:\\S_PKG\\VKLB58S.DLL"},
        {"Modify = '2024/03/01 12:00:00' Path = '/srv/s_pkg/VKLB58S.so'", "2024/03/01 12:00:00", "/srv/s_pkg/VKLB58S.so"},
        // Each value looks for its tags first, whatever form the other one has.
        {"Modify = 'a' <Modify>b</Modify> Path = 'p'", "b", "p"},
        // A missing closing tag or quote leaves that value empty.
        {"<Modify>2024/03/01<Path>x</Path>", "", "x"},
        {"Modify = '2024 <Path>x</Path>", "", "x"},
        {"<Modify></Modify><Path></Path>", "", ""},
        {"", "", ""},
        {"nothing of the kind", "", ""},
        {"<Path>x", "", ""},
    };
    for (const Case& c : cases) {
        const TServerFileInfo info = ParseServerFileInfo(c.info);
        EXPECT_EQ(info.Stamp, c.stamp) << c.info;
        EXPECT_EQ(info.Path, c.path) << c.info;
    }
}

TEST(ServerFileInfo, TheRemoteFolderEndsAtTheLastSeparatorOrDriveColon)
{
    EXPECT_EQ(RemoteFolderOf("D:\\Zentor\\S_PKG\\VKLB58S.DLL"), "D:\\Zentor\\S_PKG\\");
    EXPECT_EQ(RemoteFolderOf("/srv/zentor/s_pkg/VKLB58S.so"), "/srv/zentor/s_pkg/");
    EXPECT_EQ(RemoteFolderOf("D:VKLB58S.DLL"), "D:");
    EXPECT_EQ(RemoteFolderOf("VKLB58S.DLL"), "");
    EXPECT_EQ(RemoteFolderOf(""), "");
}

TEST(ServerFileInfo, NormalizeFolderTrimsAndEndsWithOneSeparator)
{
    EXPECT_EQ(NormalizeFolder("  /tmp  "), "/tmp/");
    EXPECT_EQ(NormalizeFolder("/tmp/"), "/tmp/");
    EXPECT_EQ(NormalizeFolder("D:\\S_PKG\\"), "D:\\S_PKG\\");
    EXPECT_EQ(NormalizeFolder("   "), "");
    EXPECT_EQ(NormalizeFolder(""), "");
}

}  // namespace
}  // namespace qvn
