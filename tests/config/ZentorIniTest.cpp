/*
 * Tests the Zentor configuration readers. TZentorIniC for the client and TZentorIniS for the
 * server find their folder through a registry file, which QVN_REGISTRY redirects in some tests.
 * They then read their ini file and fall back to defaults for any missing key or file.
 * ZentorInstall lays out a temporary installation with a registry file and client and server
 * folders. ScopedProcessCodePage lets tests set the process code page, which the readers report as
 * the system code page. The free functions for paths, conversion numbers, ini flags and the
 * password scrambler are tested alongside.
 */
#include <gtest/gtest.h>

#include "support/VariantPrinting.h"
#include "config/PasswordScrambler.h"
#include "config/ZentorIni.h"
#include "log/AlertLog.h"
#include "platform/Exceptions.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include "platform/CodePage.h"
#include "support/ZentorFixture.h"
#include "support/ProcessState.h"

namespace qvn {
namespace {

class ZentorIniTest : public ::testing::Test {
protected:
    test::ScopedProcessCodePage codePage_;
    test::ZentorInstall install_;
};

TEST(ZentorIniPaths, ResolveRelativePath)
{
    // A leading '\\' stays below the installation folder; a leading '/' is a Linux absolute path.
    const std::pair<const char*, const char*> cases[] = {
        {"Pkg/", "/opt/z/Pkg/"}, {"\\Pkg\\", "/opt/z/Pkg/"}, {"/Pkg/", "/Pkg/"}, {"/opt/pkgs", "/opt/pkgs"},
        {"D:\\Pkg\\", "D:/Pkg/"}, {"\\\\srv\\share\\", "//srv/share/"}, {"//srv/share", "//srv/share"},
        {"", "/opt/z/"}, {"Sub\\Pkg", "/opt/z/Sub/Pkg"},
    };
    for (auto [path, expected] : cases) EXPECT_EQ(ResolveRelativePath(path, "/opt/z/"), expected) << path;
}

TEST(ZentorIniPaths, ConversionNumbersAndFlags)
{
    struct Case { const char* ui; const char* sys; const char* db; int uiConv; int dataConv; };
    // For UI, 950 over a 936 system gives 2 and 936 over 950 gives 4. For data, 950 over 936 gives
    // 2 and 936 over 950 gives 1. Equal pages give 0, as do the 437 pairs shown.
    const Case cases[] = {
        {"950", "936", "936", 2, 2}, {"950", "950", "950", 2, 0}, {"936", "950", "950", 4, 1},
        {"936", "936", "936", 0, 0}, {"437", "437", "936", 0, 0}, {"936", "437", "950", 0, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ComputeUIConversion(c.ui, c.sys), c.uiConv) << c.ui << "/" << c.sys;
        EXPECT_EQ(ComputeDataConversion(c.ui, c.db), c.dataConv) << c.ui << "/" << c.db;
    }
    // The shown cases accept "1", "y", "Yes" and "TRUE" in mixed case. A leading space is refused,
    // as are "T", "no", "0", "2" and the empty string.
    for (const char* yes : {"1", "y", "Yes", "TRUE"}) EXPECT_TRUE(IsIniFlag(yes)) << yes;
    for (const char* no : {"0", "2", "", "no", "T", " yes"}) EXPECT_FALSE(IsIniFlag(no)) << no;
}

TEST_F(ZentorIniTest, MissingRegistryKeyLeavesDefaultsAndTheError)
{
    // A missing registry file gives E;000015 and leaves every default in place. The Latin-1
    // process page is reported as "437".
    test::ScopedEnv none("QVN_REGISTRY", "/nonexistent/registry.ini");
    SetProcessCodePage(CP_LATIN1);
    TZentorIniC c;
    EXPECT_EQ(c.ErrorCode(), "E;000015");
    EXPECT_FALSE(c.ReadOk());
    EXPECT_EQ(c.UICodePage(), "437");
    EXPECT_EQ(c.SystemCodePage(), "437");
    EXPECT_EQ(c.DBCodePage(), "936");
    EXPECT_EQ(c.UIConversion(), 0);
    EXPECT_EQ(c.DataConversion(), 0);
    EXPECT_EQ(c.ProfileType(), "0");
    EXPECT_EQ(c.UserName(), "Default");
    EXPECT_TRUE(c.InstallFolder().empty());
    EXPECT_TRUE(c.WorkDLLPaths().empty());
    TZentorIniS s;
    EXPECT_EQ(s.ErrorCode(), "E;000015");
    // Even after the registry error, the server settings keep their two-dimensional table.
    EXPECT_EQ(s.DBSettings().DimCount(), 2);
}

TEST_F(ZentorIniTest, EmptyInstallFolderStopsWithoutError)
{
    // Empty paths in the registry stop reading without an error code and without an ini file name.
    install_.WriteRegistry("ClientPath=\nServerPath=\n");
    TZentorIniC c;
    EXPECT_EQ(c.ErrorCode(), "");
    EXPECT_FALSE(c.ReadOk());
    EXPECT_TRUE(c.IniFileName().empty());
}

TEST_F(ZentorIniTest, ClientWithoutFileTakesEveryDefault)
{
    SetProcessCodePage(CP_LATIN1);
    TZentorIniC c;
    ASSERT_TRUE(c.ReadOk()) << c.ErrorCode();
    EXPECT_EQ(c.InstallFolder(), install_.Folder("client/"));
    EXPECT_EQ(c.ConfigFolder(), install_.Folder("client/"));
    EXPECT_EQ(c.IniFileName(), install_.Folder("client/ZentorC.ini"));
    EXPECT_EQ(c.LangType(), "ENG");
    EXPECT_EQ(c.Version(), "");
    EXPECT_EQ(c.CreateGifBeforeSendEF(), "Y");
    EXPECT_EQ(c.UICodePage(), "437");
    EXPECT_EQ(c.DBCodePage(), "936");
    EXPECT_FALSE(c.SupportCallBack());
    EXPECT_EQ(c.AutoCheckNewMsg(), "1");
    EXPECT_EQ(c.CheckInterval(), "1");
    EXPECT_EQ(c.PopupMsg(), "1");
    EXPECT_EQ(c.LoginCheck(), "0");
    // ServerList has two rows and one column per server: row 0 holds names and row 1 holds ports.
    Variant expected = VarArrayCreate(VarBound{0, 1}, VarBound{0, 0});
    expected(0, 0) = Variant("127.0.0.1");
    expected(1, 0) = Variant(211);
    EXPECT_EQ(c.ServerList(), expected) << VarDebugText(c.ServerList());
    EXPECT_EQ(c.WorkDLLPaths(), std::vector<std::string>{install_.Folder("client/C_PKG/")});
}

TEST_F(ZentorIniTest, ClientReadsEveryKey)
{
    // Server names are split at ';' and trimmed, and empty entries are dropped; every server takes
    // the one ServerPort. Each WorkDLLPath value is resolved as ResolveRelativePath does and ends
    // with '/'.
    install_.WriteFile("client/ZentorC.ini",
                       "[Client Components]\nLangType=CHT\n"
                       "[ProductVersion]\nVersion=9.1\n"
                       "[UserDefine]\nCreateGifBeforeSendEF=N\n"
                       "[CodePage]\nUICodePage=950\n"
                       "[Server Information]\nSupportCallBack=yes\nComputerName= srvA;srvB; \nServerPort=2000\n"
                       "[WorkDLLPath]\nA=Pkg\nB=\\Pkg2\\\nC=D:\\Pkg\nD=//share/pkg\nE=/opt/pkgs\n"
                       "[TaskMessageCenter Setting]\nAutoCheckNewMsg=0\nCheckInterval=5\nPopupMsg=0\nLoginCheck=1\n");
    TZentorIniC c;
    ASSERT_TRUE(c.ReadOk());
    EXPECT_EQ(c.LangType(), "CHT");
    EXPECT_EQ(c.Version(), "9.1");
    EXPECT_EQ(c.CreateGifBeforeSendEF(), "N");
    EXPECT_EQ(c.UIConversion(), 2);
    EXPECT_EQ(c.DataConversion(), 2);
    EXPECT_TRUE(c.SupportCallBack());
    Variant expected = VarArrayCreate(VarBound{0, 1}, VarBound{0, 1});
    expected(0, 0) = Variant("srvA");
    expected(1, 0) = Variant(2000);
    expected(0, 1) = Variant("srvB");
    expected(1, 1) = Variant(2000);
    EXPECT_EQ(c.ServerList(), expected) << VarDebugText(c.ServerList());
    const std::vector<std::string> paths = {install_.Folder("client/Pkg/"), install_.Folder("client/Pkg2/"), "D:/Pkg/",
                                            "//share/pkg/", "/opt/pkgs/"};
    EXPECT_EQ(c.WorkDLLPaths(), paths);
    EXPECT_EQ(c.AutoCheckNewMsg(), "0");
    EXPECT_EQ(c.CheckInterval(), "5");
    EXPECT_EQ(c.PopupMsg(), "0");
    EXPECT_EQ(c.LoginCheck(), "1");
}

TEST_F(ZentorIniTest, CodePagesOnABig5System)
{
    // A Big5 process page makes the system page "950". UI 936 against it gives 4, and against DB
    // 950 gives 1.
    SetProcessCodePage(CP_BIG5);
    install_.WriteFile("client/ZentorC.ini", "[CodePage]\nUICodePage=936\nDBCodePage=950\n");
    TZentorIniC c;
    EXPECT_EQ(c.SystemCodePage(), "950");
    EXPECT_EQ(c.UIConversion(), 4);
    EXPECT_EQ(c.DataConversion(), 1);
}

TEST_F(ZentorIniTest, ClientWithoutServerNameReportsTheError)
{
    // A ComputerName holding only blanks and a separator leaves no server. Reading stops with
    // E;000016 after LangType, so the WorkDLLPath section stays as unresolved raw lines.
    install_.WriteFile("client/ZentorC.ini",
                       "[Client Components]\nLangType=CHS\n[Server Information]\nComputerName= ; \n[WorkDLLPath]\nA=Pkg\n");
    TZentorIniC c;
    EXPECT_EQ(c.ErrorCode(), "E;000016");
    EXPECT_FALSE(c.ReadOk());
    EXPECT_EQ(c.LangType(), "CHS");  // read before the check
    EXPECT_TRUE(c.ServerList().IsEmpty());
    EXPECT_EQ(c.WorkDLLPaths(), std::vector<std::string>{"A=Pkg"});  // the raw section lines
}

TEST_F(ZentorIniTest, BadIntegersTakeTheirDefaults)
{
    // A value that is not an integer takes its default: "twelve" and "-" give port 211, an empty
    // timeout gives 300, and "1e3" gives 3000. The valid 4096 is kept.
    install_.WriteFile("client/ZentorC.ini", "[Server Information]\nComputerName=srv\nServerPort=twelve\n");
    TZentorIniC c;
    EXPECT_EQ(c.ServerList()(1, 0), Variant(211));
    install_.WriteFile("server/ZentorS.ini", "[DBE Setting]\nMainConnectionTimeOut=\nMainCommandTimeOut=1e3\n"
                                             "[DBPasswordCtrl]\nServerPort=-\nClientSocketPort=4096\n");
    TZentorIniS s;
    EXPECT_EQ(s.DBSettings()(0, 6), Variant(300));
    EXPECT_EQ(s.DBSettings()(0, 7), Variant(3000));
    EXPECT_EQ(s.DBSettings()(2, 1), Variant(211));
    EXPECT_EQ(s.DBSettings()(2, 2), Variant(4096));
}

TEST_F(ZentorIniTest, PerUserProfileFolder)
{
    test::ScopedEnv user("LOGNAME", "clerk");
    // ProfileType 1 names the user from LOGNAME and reads Profile/<user>/ZentorC.ini when that
    // file exists. Otherwise it reads the shared file.
    install_.WriteRegistry("ClientPath=%DIR%client\nProfileType=1\n");
    install_.WriteFile("client/ZentorC.ini", "[Client Components]\nLangType=CHS\n");
    {
        TZentorIniC shared;  // no file in the user's folder: the shared one is read
        EXPECT_EQ(shared.UserName(), "clerk");
        EXPECT_EQ(shared.ProfileType(), "1");
        EXPECT_EQ(shared.ConfigFolder(), install_.Folder("client/"));
        EXPECT_EQ(shared.LangType(), "CHS");
    }
    install_.WriteFile("client/Profile/clerk/ZentorC.ini", "[Client Components]\nLangType=CHT\n");
    TZentorIniC own;
    EXPECT_EQ(own.ConfigFolder(), install_.Folder("client/Profile/clerk/"));
    EXPECT_EQ(own.IniFileName(), install_.Folder("client/Profile/clerk/ZentorC.ini"));
    EXPECT_EQ(own.LangType(), "CHT");
    // Work folders still resolve against the installation folder.
    EXPECT_EQ(own.WorkDLLPaths(), std::vector<std::string>{install_.Folder("client/C_PKG/")});
}

TEST_F(ZentorIniTest, ProfileTypeZeroOrEmptyMeansOneSharedFile)
{
    // Both "0" and an empty type keep one shared file and the user name "Default", whatever
    // LOGNAME holds.
    for (const char* type : {"0", ""}) {
        test::ScopedEnv user("LOGNAME", "clerk");
        install_.WriteRegistry(std::string("ClientPath=%DIR%client\\\nProfileType=") + type + "\n");
        TZentorIniC c;
        EXPECT_EQ(c.UserName(), "Default") << type;
        EXPECT_EQ(c.InstallFolder(), install_.Folder("client/"));
    }
}

TEST_F(ZentorIniTest, ServerDefaults)
{
    TZentorIniS s;
    ASSERT_TRUE(s.ReadOk());
    const Variant& db = s.DBSettings();
    struct Cell { int row, col; Variant value; };
    // Rows 0 to 3 are filled from the Main, Temp, DBPasswordCtrl and Ect keys. Row 2 holds the
    // control host, server port 211, client socket port 1024 and the code order.
    const Cell cells[] = {
        {0, 0, "Tolvan"}, {0, 1, "sa"}, {0, 2, ""}, {0, 3, "MSSQL"}, {0, 4, ""}, {0, 5, ""}, {0, 6, 300}, {0, 7, 3000},
        {1, 0, "TolvanTemp"}, {1, 1, "sa"}, {1, 2, ""}, {1, 3, "PARADOX"}, {1, 4, ""}, {1, 5, "PostgreSQL"},
        {1, 6, 300}, {1, 7, 3000}, {2, 0, ""}, {2, 1, 211}, {2, 2, 1024}, {2, 3, "Chinese_Taiwan_Stroke_BIN"},
        {3, 0, "EDIDATA"}, {3, 1, "sa"}, {3, 2, ""},
    };
    for (const auto& c : cells) EXPECT_EQ(db(c.row, c.col), c.value) << c.row << "," << c.col;
    EXPECT_EQ(s.DBKind(), 0);
    EXPECT_FALSE(s.SupportCallBack());
    EXPECT_EQ(s.WorkDLLPaths(), std::vector<std::string>{install_.Folder("server/S_PKG/")});
    // GetWorkDLLPaths replaces the vector's contents rather than appending to them, so the stale
    // entry is gone.
    std::vector<std::string> copy = {"stale"};
    s.GetWorkDLLPaths(copy);
    EXPECT_EQ(copy, s.WorkDLLPaths());
}

TEST_F(ZentorIniTest, ServerReadsEveryKeyAndUnscramblesPasswords)
{
    // The main password is stored scrambled under XXXXXX. A scrambled empty password reads back as
    // "", and EctPassword=plain comes back unchanged. A blank SystemControlAddress falls back to
    // MainServerName, and ComputerName is trimmed.
    install_.WriteFile("server/ZentorS.ini",
                       "[DBE Setting]\nMainUserName=admin\nXXXXXX=" + ScramblePassword("s3cret") +
                           "\nMainAlias=Main\nMainDBType=oracle\nMainDBName=ERP\nMainServerName=dbhost\n"
                           "SystemControlAddress=  \nOtherSystemControlAddress=ctl2\n"
                           "TempPassword=" + ScramblePassword("") +
                           "\nTempDriverName=SQLite\nEctPassword=plain\nDataBaseCodeOrder=Chinese_PRC_BIN\n"
                           "[DBPasswordCtrl]\nComputerName=  ctlhost  \nSupportCallBack=TRUE\n"
                           "[WorkDLLPath]\nP=bin\nQ=/opt/qvn/pkgs\nR=\\shared\\\n");
    TZentorIniS s;
    const Variant& db = s.DBSettings();
    EXPECT_EQ(db(0, 1), Variant("admin"));
    EXPECT_EQ(db(0, 2), Variant("s3cret"));
    EXPECT_EQ(db(0, 3), Variant("oracle"));
    EXPECT_EQ(db(0, 5), Variant("dbhost"));
    EXPECT_EQ(db(1, 2), Variant(""));  // the empty-password marker
    EXPECT_EQ(db(1, 5), Variant("SQLite"));
    EXPECT_EQ(db(2, 0), Variant("ctlhost"));
    EXPECT_EQ(db(2, 3), Variant("Chinese_PRC_BIN"));
    EXPECT_EQ(db(3, 2), Variant("plain"));
    // MainDBType "oracle" gives DBKind 1, since the match ignores case.
    EXPECT_EQ(s.DBKind(), 1);
    EXPECT_TRUE(s.SupportCallBack());
    EXPECT_EQ(s.SystemControlAddress(), "dbhost");
    EXPECT_EQ(s.OtherSystemControlAddress(), "ctl2");
    const std::vector<std::string> paths = {install_.Folder("server/bin/"), "/opt/qvn/pkgs/", install_.Folder("server/shared/")};
    EXPECT_EQ(s.WorkDLLPaths(), paths);
}

// A file that opens but cannot be read (here a folder of that name) counts as missing.
TEST_F(ZentorIniTest, UnreadableFileReadsAsMissing)
{
    // Folders carrying the ini file names make both files open but fail to read.
    std::filesystem::create_directories(install_.Folder("client/ZentorC.ini"));
    std::filesystem::create_directories(install_.Folder("server/ZentorS.ini"));
    TZentorIniC c;
    EXPECT_TRUE(c.ReadOk());
    EXPECT_EQ(c.ErrorCode(), "");
    EXPECT_EQ(c.LangType(), "ENG");
    EXPECT_EQ(c.ServerList()(0, 0), Variant("127.0.0.1"));
    EXPECT_EQ(c.WorkDLLPaths(), std::vector<std::string>{install_.Folder("client/C_PKG/")});
    TZentorIniS s;
    EXPECT_TRUE(s.ReadOk());
    EXPECT_EQ(s.DBSettings()(0, 0), Variant("Tolvan"));
}

TEST_F(ZentorIniTest, UnreadableRegistryFileIsAMissingKey)
{
    // Pointing the registry at a folder gives the same E;000015 as a missing registry file.
    test::ScopedEnv folder("QVN_REGISTRY", install_.Dir().Folder());
    TZentorIniC c;
    EXPECT_EQ(c.ErrorCode(), "E;000015");
    EXPECT_TRUE(c.InstallFolder().empty());
    TZentorIniS s;
    EXPECT_EQ(s.ErrorCode(), "E;000015");
}

TEST_F(ZentorIniTest, DBKindByMainDBType)
{
    // Only "ORACLE" or "DB2", in any case, select 1 or 2, so "ORACLE8" falls back to 0.
    const std::pair<const char*, int> cases[] = {{"ORACLE", 1}, {"Oracle", 1}, {"DB2", 2}, {"db2", 2}, {"MSSQL", 0}, {"ORACLE8", 0}};
    for (auto [type, kind] : cases) {
        install_.WriteFile("server/ZentorS.ini", std::string("[DBE Setting]\nMainDBType=") + type + "\n");
        EXPECT_EQ(TZentorIniS().DBKind(), kind) << type;
    }
}

TEST_F(ZentorIniTest, PasswordThatCannotBeUnscrambledIsReported)
{
    // Values that cannot be unscrambled read as kPasswordErrorMarker, and reading goes on. Each
    // failure is logged to the generator alert file under the client's Log folder, with the
    // scrambled routine name and a message.
    install_.WriteFile("server/ZentorS.ini", "[DBE Setting]\nXXXXXX=ZZ12\nTempPassword=ABC\n");
    TZentorIniS s;
    EXPECT_EQ(s.DBSettings()(0, 2), Variant(std::string(kPasswordErrorMarker)));
    EXPECT_EQ(s.DBSettings()(1, 2), Variant(std::string(kPasswordErrorMarker)));
    EXPECT_EQ(s.DBSettings()(1, 0), Variant("TolvanTemp"));  // reading went on
    std::ifstream in(GeneratorAlertFileName(), std::ios::binary);
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(GeneratorAlertFileName().rfind(install_.Folder("client/Log/"), 0), 0u);
    EXPECT_NE(log.find(" on " + ScrambleText("DecodeSQLSa") + " "), std::string::npos) << log;
    EXPECT_NE(log.find("Programer Message: 解析 Sa 时发生错误!"), std::string::npos);
}

TEST(PasswordScramblerTest, RoundTripsAnyBytes)
{
    for (const std::string& plain : {std::string("a"), std::string("s3cret!"), std::string("\xD3\xA6\xB8\xB6"),
                                    std::string("\0\x01\xFF", 3), std::string(300, 'x')}) {
        const std::string stored = ScramblePassword(plain);
        // Scrambling writes two uppercase hex digits per byte. The empty password is the
        // exception: it becomes 72 characters that still decode to "", and an empty stored value
        // also decodes to "".
        EXPECT_EQ(stored.size(), plain.size() * 2);
        EXPECT_EQ(stored.find_first_not_of("0123456789ABCDEF"), std::string::npos);
        EXPECT_NE(stored, plain);
        EXPECT_EQ(DecodeStoredPassword(stored), plain);
    }
    EXPECT_EQ(ScramblePassword("").size(), 72u);
    EXPECT_EQ(DecodeStoredPassword(ScramblePassword("")), "");
    EXPECT_EQ(DecodeStoredPassword(""), "");
    EXPECT_EQ(UnscrambleText(ScramblePassword("abc")), "abc");
    EXPECT_EQ(UnscrambleText("") , "");
    // UnscrambleText throws EConvertError on an odd length or on any character that is not a hex
    // digit.
    for (const char* bad : {"A", "GG", "0x", "1 "}) EXPECT_THROW(UnscrambleText(bad), EConvertError) << bad;
}

}  // namespace
}  // namespace qvn
