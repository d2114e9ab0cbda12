/*
 * Tests how the language folder is found from the UI code page, and how language file names
 * resolve regardless of case through a cache that watches the folder's modification time. It also
 * covers reading single messages with ReadLangMsg, parsing files in several encodings, and the
 * controller's errors and events. Finally it checks that XML attributes become property
 * assignments on a form's components. A controller is named with SetLangPackageName, opened and
 * parsed by SetActive, and then ReadComponent walks a form. Every test first writes the files it
 * needs into a scratch installation.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "lang/LanguageController.h"
#include "lang/LanguageFolder.h"
#include "platform/CodePage.h"
#include "support/ErrorOf.h"
#include "support/ZentorFixture.h"
#include "vcl/Form.h"
#include "vcl/VclTestKit.h"

namespace qvn {
namespace {

namespace fs = std::filesystem;

// An installation with a client configuration choosing a UI code page and its language folder.
class LanguageTest : public test::VclTest {
protected:
    // The empty readme exists only to create the CHS folder. Without the folder the lookup finds
    // no language folder.
    void UseCodePage(const std::string& codePage, bool withFolder = true)
    {
        install_.WriteFile("client/ZentorC.ini", "[CodePage]\nUICodePage=" + codePage + "\n");
        if (withFolder) install_.WriteFile("client/MultiLanguage/CHS/readme.txt", "");
    }
    std::string WriteLang(const std::string& file, const std::string& bytes)
    {
        return install_.WriteFile("client/MultiLanguage/CHS/" + file, bytes);
    }
    test::ZentorInstall install_;
};

TEST_F(LanguageTest, LanguageFolderFollowsTheUICodePage)
{
    UseCodePage("936");
    EXPECT_EQ(GetLanguageFolder(TDesignType::dtClient), install_.Folder("client/MultiLanguage/CHS/"));
    UseCodePage("950");  // no CHT folder
    EXPECT_EQ(GetLanguageFolder(TDesignType::dtClient), "");
    // A code page with no language gives an empty folder as well.
    UseCodePage("1252");
    EXPECT_EQ(GetLanguageFolder(TDesignType::dtClient), "");
    // With no language folder, the file name is the package name plus ".Lng" with nothing in
    // front.
    TQvLangController c(nullptr);
    c.SetLangPackageName("TQVForm");
    EXPECT_EQ(c.FileName(), "TQVForm.Lng");
}

TEST_F(LanguageTest, FolderAndFileNamesIgnoreCaseExactSpellingFirst)
{
    // The folders are spelled in a different case from the one the lookup uses. Both spellings of
    // T and U exist, to fix the tie-break. A folder named v.lng and a file named CHT.txt must not
    // be taken for matches.
    install_.WriteFile("client/ZentorC.ini", "[CodePage]\nUICodePage=950\n");
    install_.WriteFile("client/multiLANGUAGE/cht/T.Lng", "<T/>");
    install_.WriteFile("client/multiLANGUAGE/cht/t.lng", "<T/>");
    install_.WriteFile("client/multiLANGUAGE/cht/U.LNG", "<U/>");
    install_.WriteFile("client/multiLANGUAGE/cht/u.lng", "<U/>");
    install_.WriteFile("client/multiLANGUAGE/cht/v.lng/readme.txt", "");  // a folder is not a file
    install_.WriteFile("client/multiLANGUAGE/CHT.txt", "");
    const std::string folder = install_.Folder("client/multiLANGUAGE/cht/");
    // The folder comes back spelled as it is on disk.
    EXPECT_EQ(GetLanguageFolder(TDesignType::dtClient), folder);
    struct Case { const char* name; std::string file; };
    const Case cases[] = {
        {"T", folder + "T.Lng"},  // the exact spelling
        {"t", folder + "T.Lng"},  // no t.Lng: of T.Lng and t.lng the first in name order
        {"U", folder + "U.LNG"},  // of two other spellings, the first in name order
        {"V", folder + "V.Lng"},  // nothing: spelled as asked
    };
    for (const auto& c : cases) {
        TQvLangController controller(nullptr);
        controller.SetLangPackageName(c.name);
        EXPECT_EQ(controller.FileName(), c.file) << c.name;
    }
}

// A language folder that has not changed for a day, as in an installation:
// what a lookup found there is kept, and a file added, removed or renamed while
// the process runs is found at the next lookup all the same.
TEST_F(LanguageTest, LanguageFilesThatComeAndGoAreFoundAtTheNextLookup)
{
    UseCodePage("936");
    const std::string folder = install_.Folder("client/MultiLanguage/CHS/");
    // settle puts the folder's time one day back and returns it, so the folder looks unchanged to
    // the cache. Adding, removing or renaming a file inside the folder then moves its time forward
    // again.
    const auto settle = [&] {
        fs::last_write_time(folder, fs::file_time_type::clock::now() - std::chrono::hours(24));
        return fs::last_write_time(folder);
    };
    const auto fileOf = [](const char* name) { return LanguageFileName(TDesignType::dtClient, name); };
    struct Case {
        const char* what;
        const char* name;
        std::vector<const char*> before;  // the folder's language files
        std::function<void()> change;
        std::string found;                // after the change
    };
    // Where no file matches, the expected name is the folder plus the asked name and ".Lng", as in
    // the removed, renamed-away and replaced-by-a-folder cases.
    const Case cases[] = {
        {"added", "A", {}, [&] { WriteLang("A.Lng", "<A/>"); }, folder + "A.Lng"},
        {"added in another case", "B", {}, [&] { WriteLang("b.LNG", "<B/>"); }, folder + "b.LNG"},
        {"removed", "C", {"C.Lng"}, [&] { fs::remove(folder + "C.Lng"); }, folder + "C.Lng"},
        {"renamed to the exact spelling", "D", {"d.lng"}, [&] { fs::rename(folder + "d.lng", folder + "D.Lng"); },
         folder + "D.Lng"},
        {"renamed to another case", "E", {"E.Lng"}, [&] { fs::rename(folder + "E.Lng", folder + "e.lng"); },
         folder + "e.lng"},
        {"renamed away", "F", {"f.lng"}, [&] { fs::rename(folder + "f.lng", folder + "G.Lng"); }, folder + "F.Lng"},
        {"replaced by a folder", "H", {"h.lng"},
         [&] {
             fs::remove(folder + "h.lng");
             fs::create_directory(folder + "h.lng");
         },
         folder + "H.Lng"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* file : c.before) WriteLang(file, "<T/>");
        settle();
        // The first lookup fills the cache and the second must give the same answer. The lookup
        // after the change is also made twice, so a stale entry would show on either call.
        const std::string before = fileOf(c.name);
        EXPECT_EQ(fileOf(c.name), before);
        c.change();
        EXPECT_EQ(fileOf(c.name), c.found);
        EXPECT_EQ(fileOf(c.name), c.found);
    }

    // The folder is what is looked at: while its time stays, it is not read again.
    const fs::file_time_type settled = settle();
    EXPECT_EQ(fileOf("K"), folder + "K.Lng");
    WriteLang("k.lng", "<K/>");
    // Putting the folder's time back to the settled value hides the new k.lng. The cached K.Lng is
    // then still returned, because the cache looks only at the folder's time.
    fs::last_write_time(folder, settled);
    EXPECT_EQ(fileOf("K"), folder + "K.Lng");
}

TEST_F(LanguageTest, ReadLangMsg)
{
    UseCodePage("936");
    // sNoMsg has no Msg attribute, so asking for it falls back to the default, just as a missing
    // or empty id does.
    WriteLang("TfrmBaseGene.Lng", "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n"
                                  "<TfrmBaseGene><Msgs><sOption Msg=\"选项\"/><sNoMsg Other=\"x\"/></Msgs></TfrmBaseGene>");
    // sOption is never closed, so the file does not parse, and every lookup in it gives the
    // default.
    WriteLang("Broken.Lng", "<Broken><sOption Msg=\"x\"></Broken>");
    // The first sFirst has no Msg, so the search passes over it instead of ending there.
    WriteLang("Order.Lng", "<Order><sFirst/><a><sFirst Msg=\"nested\"/></a><sFirst Msg=\"last\"/></Order>");
    struct Case { const char* file; const char* id; std::string expected; };
    const Case cases[] = {
        {"TfrmBaseGene", "sOption", "选项"},
        {"TfrmBaseGene", "sNoMsg", "default"},
        {"TfrmBaseGene", "sMissing", "default"},
        {"TfrmBaseGene", "", "default"},
        {"NoSuchFile", "sOption", "default"},
        {"Broken", "sOption", "default"},
        {"Order", "sFirst", "nested"},  // the first Msg of any sFirst in document order
        {"TfrmBaseGene", "s[", "default"},  // no valid selection
    };
    for (const auto& c : cases) EXPECT_EQ(ReadLangMsg(TDesignType::dtClient, c.file, c.id, "default"), c.expected) << c.file << "/" << c.id;
}

TEST_F(LanguageTest, FilesInEveryDeclaredEncoding)
{
    UseCodePage("936");
    const std::string gbCaption = "应付批次";                       // GB bytes (the literal's own encoding)
    const std::string utf8Caption = reinterpret_cast<const char*>(u8"应付批次");
    const std::string big5Caption = "\xC0\xB3\xA5\x49";          // 應付 in Big5
    // Builds a UTF-16 little-endian file: the byte order mark, then each ASCII character followed
    // by a zero byte.
    std::string utf16 = "\xFF\xFE";
    for (char c : std::string("<F Caption=\"UTF16\"/>")) utf16 += std::string{c, '\0'};
    struct Case { std::string bytes; std::string caption; };
    const Case cases[] = {
        {"<?xml version=\"1.0\" encoding=\"GB2312\"?><F Caption=\"" + gbCaption + "\"/>", gbCaption},
        {"<?xml version='1.0' encoding='big5'?><F Caption=\"" + big5Caption + "\"/>", "\x91\xAA\xB8\xB6"},  // the same characters in GBK
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><F Caption=\"" + utf8Caption + "\"/>", gbCaption},
        {"<F Caption=\"" + utf8Caption + "\"/>", gbCaption},
        {"\xEF\xBB\xBF<F Caption=\"BOM\"/>", "BOM"},
        {utf16, "UTF16"},
    };
    for (const auto& c : cases) {
        WriteLang("F.Lng", c.bytes);
        // A new form for each case, freed at the end, so one case's caption cannot carry over to
        // the next.
        auto* form = NewShownForm("frmTest");
        TQvLangController controller(nullptr);
        controller.SetLangPackageName("F");
        controller.SetActive(true);
        controller.ReadComponent(form);
        EXPECT_EQ(form->Caption(), c.caption);
        FreeComponent(form);
    }
}

TEST_F(LanguageTest, ErrorsOfTheController)
{
    UseCodePage("936");
    TQvLangController c(nullptr);
    // With no package name, activating fails with "Cannot Find File !" and asking an inactive
    // controller for its reader raises. A named but missing file gives "Cannot open file".
    EXPECT_EQ(test::ErrorOf<LanguageControllerError>([&] { c.SetActive(true); }), "Cannot Find File !");
    EXPECT_EQ(test::ErrorOf<LanguageControllerError>([&] { c.Reader(); }), "No active LanguageController!");
    c.SetLangPackageName("Missing");
    EXPECT_NE(test::ErrorOf<LanguageControllerError>([&] { c.SetActive(true); }).find("Cannot open file"), std::string::npos);
}

// A translator's broken file is an error with the parser's reason and line, never garbage on the screen.
TEST_F(LanguageTest, MalformedFilesRaiseTheParsersReason)
{
    UseCodePage("936");
    struct Case { const char* what; std::string bytes; std::string reason; };
    // Each reason is the XML parser's message with the line where it stopped, passed through
    // unchanged.
    const Case cases[] = {
        {"GB text without a declaration", "<Form Caption=\"应付\"/>",
         "Input is not proper UTF-8, indicate encoding ! Bytes: 0xB8 0xB6 0x22 0x2F (line 1)"},
        {"invalid UTF-8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Form Caption=\"\xC3\x28\"/>",
         "Input is not proper UTF-8, indicate encoding ! Bytes: 0xC3 0x28 0x22 0x2F (line 2)"},
        {"duplicate attribute", "<Form Caption=\"a\" Caption=\"b\"/>", "Attribute Caption redefined (line 1)"},
        {"undefined entity", "<Form Caption=\"a&nbsp;b\"/>", "Entity 'nbsp' not defined (line 1)"},
        {"undeclared attribute prefix", "<Form x:Caption=\"a\"/>", "Namespace prefix x for Caption on Form is not defined (line 1)"},
        {"undeclared element prefix", "<Form>\n<x:btnOk/></Form>", "Namespace prefix x on btnOk is not defined (line 2)"},
        {"'<' in an attribute value", "<Form Caption=\"a<b\"/>", "Unescaped '<' not allowed in attributes values (line 1)"},
        {"control character in an attribute", "<Form Caption=\"a\x01\"/>", "invalid character in attribute value (line 1)"},
        {"control character in text", "<Form>\x02</Form>", "PCDATA invalid Char value 2 (line 1)"},
        {"two root elements", "<Form/>\n<Other/>", "Extra content at the end of the document (line 2)"},
        {"trailing text", "<Form/>text", "Extra content at the end of the document (line 1)"},
        {"unclosed element", "<Form Caption=\"x\"><unclosed></Form>", "Opening and ending tag mismatch: unclosed line 1 and Form (line 1)"},
        {"unknown encoding", "<?xml version=\"1.0\" encoding=\"x-klingon\"?><Form/>", "Unsupported encoding x-klingon (line 1)"},
        {"empty file", "", "Document is empty (line 1)"},
    };
    for (const auto& c : cases) {
        WriteLang("Bad.Lng", c.bytes);
        TQvLangController controller(nullptr);
        controller.SetLangPackageName("Bad");
        EXPECT_EQ(test::ErrorOf<LanguageControllerError>([&] { controller.SetActive(true); }), c.reason) << c.what;
        // After a failed activation the controller stays inactive, and a message lookup in the
        // same bad file falls back to the default.
        EXPECT_FALSE(controller.Active()) << c.what;
        EXPECT_EQ(ReadLangMsg(TDesignType::dtClient, "Bad", "Form", "default"), "default") << c.what;
    }
}

TEST_F(LanguageTest, EventsAndActivationFollowTheFile)
{
    UseCodePage("936");
    WriteLang("A.Lng", "<A Caption=\"a\"/>");
    WriteLang("B.Lng", "<B Caption=\"b\"/>");
    TQvLangController c(nullptr);
    std::vector<std::string> events;
    // Each of the four open and close events records its name, so the order of the calls can be
    // compared afterwards.
    for (auto [e, name] : {std::pair{&c.BeforeOpen, "BeforeOpen"}, {&c.AfterOpen, "AfterOpen"},
                           {&c.BeforeClose, "BeforeClose"}, {&c.AfterClose, "AfterClose"}})
        *e = TNotifyEvent::From([&events, name](TObject*) { events.push_back(name); });
    c.SetLangPackageName("A");
    c.SetActive(true);
    c.SetActive(true);  // already active: nothing
    EXPECT_TRUE(c.Active());
    c.SetLangPackageName("B");  // another file closes the first
    EXPECT_FALSE(c.Active());
    // Opening fires BeforeOpen then AfterOpen, the second SetActive adds nothing, and switching to
    // another file fires the close pair.
    EXPECT_EQ(events, (std::vector<std::string>{"BeforeOpen", "AfterOpen", "BeforeClose", "AfterClose"}));
    // While loading, only the requested value is kept; Loaded applies it.
    c.SetState(csLoading, true);
    c.SetActive(true);
    EXPECT_FALSE(c.Active());
    c.Loaded();
    EXPECT_TRUE(c.Active());
}

TEST_F(LanguageTest, AttributesBecomePropertyAssignments)
{
    UseCodePage("936");
    // NoSuchProp and the colour that does not parse are skipped without an error, and the other
    // attributes on the same element still apply.
    WriteLang("T.Lng", "<T Caption=\"Form caption\" Font.Color=\"clRed\" NoSuchProp=\"ignored\" Color=\"notacolour\">"
                       "<pnlMain Hint=\"panel hint\"><btnOk Hint=\"ok\"/></pnlMain>"
                       "<btnOk Hint=\"first element wins\"/>"
                       "<Skipped Hint=\"excluded\"/></T>");
    auto* form = NewShownForm("frmT");
    auto* panel = new test::TTestPanel(form, form, "pnlMain");
    auto* skipped = new test::TTestPanel(form, form, "Skipped");
    auto* inner = new test::TTestButton(skipped, skipped, "btnOk");  // owned by the excluded component
    TQvLangController c(nullptr);
    TStringList exclude;
    // The entry has surrounding spaces and a different case, yet it excludes the component named
    // Skipped.
    exclude.Add(" skipped ");
    c.SetExcludeControls(&exclude);
    c.SetLangPackageName("T");
    c.SetActive(true);
    int before = 0, after = 0;
    c.BeforeLoadComponent = TLoadComponentEvent::From([&](TComponent*, XmlElement) { ++before; });
    c.AfterLoadComponent = TLoadComponentEvent::From([&](TComponent*, XmlElement) { ++after; });
    c.ReadComponent(form);
    EXPECT_EQ(form->Caption(), "Form caption");
    EXPECT_EQ(form->Font()->Color(), clRed);
    EXPECT_EQ(panel->Hint(), "panel hint");
    EXPECT_EQ(skipped->Hint(), "");
    // inner gets "ok" from the btnOk nested under pnlMain, the first btnOk element in document
    // order, and not the hint of the later top-level element.
    EXPECT_EQ(inner->Hint(), "ok");  // visited although its owner is excluded
    // The load events fire once for each component that gets an element applied: the form, the
    // panel and inner, but not the excluded component.
    EXPECT_EQ(before, 3);
    EXPECT_EQ(after, 3);
}

}  // namespace
}  // namespace qvn
