/*
 * Tests the base form's construction defaults, the changes AfterConstruction makes to owned
 * components, and the loading of XML language files from the installation's MultiLanguage folder
 * that the UICodePage setting selects. Each test writes an ini and its language files into a
 * scratch installation through the fixture before it creates the form, then shows or queries the
 * form. Two small form classes build a three-level class chain so the order in which language
 * files apply can be checked. A font-holding control carries the published properties that the
 * English-interface pass rewrites, and the last test calls MakeDisabledGlyph directly on a bitmap.
 */
#include <gtest/gtest.h>

#include "lang/DisabledGlyph.h"
#include "lang/QVForm.h"
#include "platform/CodePage.h"
#include "support/ErrorOf.h"
#include "support/ZentorFixture.h"
#include "vcl/Bitmap.h"
#include "vcl/Charsets.h"
#include "vcl/Colors.h"
#include "vcl/PropTable.h"
#include "vcl/SpeedButton.h"
#include "vcl/VclTestKit.h"

namespace qvn {

// A control that publishes a font and an input-method name, as edits do.
class TFontHolder : public TWinControl {
    QVN_CLASS_INFO()
public:
    explicit TFontHolder(TComponent* owner) : TWinControl(owner) {}
    const std::string& ImeName() const { return ime_; }
    void SetImeName(const std::string& v) { ime_ = v; }

private:
    // The default is non-empty so the test can see AfterConstruction clear it.
    std::string ime_ = "Chinese (Simplified) - US Keyboard";
};
// Registers Font and ImeName as published properties so the form's construction pass can find and
// rewrite them by name.
QVN_DEFINE_CLASS_INFO(TFontHolder, TWinControl, [](TPropTable& t) {
    AddObjectProp<TControl, &TControl::Font>(t, "Font", "TFont");
    AddStrProp<TFontHolder, &TFontHolder::ImeName, &TFontHolder::SetImeName>(t, "ImeName");
})

// A form two levels below the base form, for the class chain of language files.
class TfrmBaseTest : public TQVForm {
    QVN_CLASS_INFO()
public:
    using TQVForm::TQVForm;
};
// Registering each class with its parent gives the chain TfrmJobTest, TfrmBaseTest, TQVForm, and
// language files are looked up by each of these class names.
QVN_DEFINE_CLASS_INFO(TfrmBaseTest, TQVForm)

class TfrmJobTest : public TfrmBaseTest {
    QVN_CLASS_INFO()
public:
    using TfrmBaseTest::TfrmBaseTest;
};
QVN_DEFINE_CLASS_INFO(TfrmJobTest, TfrmBaseTest)

namespace {

class QVFormTest : public test::VclTest {
protected:
    // Besides the code page it writes a placeholder readme so the CHS folder exists even in tests
    // that write no language file there.
    void Configure(const std::string& ui)
    {
        install_.WriteFile("client/ZentorC.ini", "[CodePage]\nUICodePage=" + ui + "\n");
        install_.WriteFile("client/MultiLanguage/CHS/readme.txt", "");
    }
    void WriteLang(const std::string& file, const std::string& xml)
    {
        install_.WriteFile("client/MultiLanguage/CHS/" + file, xml);
    }
    test::ZentorInstall install_;
};

// With no language files the form keeps its designed defaults, and the converter and language
// controller are owned components that can be found by name; the controller starts inactive.
TEST_F(QVFormTest, CreationSettings)
{
    Configure("936");
    auto* form = NewForm<TQVForm>(Application);
    EXPECT_EQ(form->Caption(), "QVForm");
    EXPECT_EQ(form->Font()->Name(), "宋体");
    EXPECT_EQ(form->Font()->Height(), -13);
    EXPECT_TRUE(form->KeyPreview());
    EXPECT_EQ(form->Position(), poScreenCenter);
    EXPECT_EQ(form->FindComponent("QvConverter"), form->QvConverter());
    EXPECT_EQ(form->FindComponent("LangController"), form->LangController());
    EXPECT_FALSE(form->LangController()->Active());
    EXPECT_TRUE(form->TranslateOnShow());
    EXPECT_EQ(form->ClassName(), "TQVForm");
}

TEST_F(QVFormTest, EnglishInterfaceGetsTahomaOnComponentsNotOnTheForm)
{
    Configure("437");
    // The form is built with new and AfterConstruction is called by hand, so the holder is already
    // owned when the construction pass runs.
    auto* form = new TQVForm(Application);
    auto* holder = new TFontHolder(form);
    form->AfterConstruction();
    EXPECT_EQ(holder->Font()->Name(), "Tahoma");
    EXPECT_EQ(holder->Font()->Charset(), GB2312_CHARSET);
    EXPECT_EQ(holder->ImeName(), "");
    EXPECT_EQ(form->Font()->Name(), "宋体");
}

// A one-image glyph is widened to hold a second, disabled image: 16 wide becomes 32 with NumGlyphs
// 2. A button already at two images keeps its width of 32, and an empty glyph only gets NumGlyphs
// 2.
TEST_F(QVFormTest, EverySingleImageButtonGetsADisabledImage)
{
    Configure("936");
    auto* form = new TQVForm(Application);
    auto* empty = new TSpeedButton(form);
    auto* single = new TSpeedButton(form);
    single->SetGlyph(TBitmap(16, 16));
    auto* twice = new TSpeedButton(form);
    twice->SetGlyph(TBitmap(32, 16));
    twice->SetNumGlyphs(2);
    ASSERT_EQ(empty->NumGlyphs(), 1);
    ASSERT_EQ(single->NumGlyphs(), 1);
    form->AfterConstruction();
    EXPECT_EQ(empty->NumGlyphs(), 2);  // an empty glyph: an empty disabled image
    EXPECT_TRUE(empty->Glyph()->Empty());
    EXPECT_EQ(single->NumGlyphs(), 2);
    EXPECT_EQ(single->Glyph()->Width(), 32);
    EXPECT_EQ(twice->NumGlyphs(), 2);
    EXPECT_EQ(twice->Glyph()->Width(), 32);
}

// Files apply from the base class down, so TfrmJobTest.Lng's caption replaces the base caption,
// while the hint set only in TQVForm.Lng survives.
TEST_F(QVFormTest, LanguageFilesOfTheClassChainApplyOnShowDerivedLast)
{
    Configure("936");
    WriteLang("TQVForm.Lng", "<TQVForm Caption=\"base\" Hint=\"base hint\"/>");
    WriteLang("TfrmJobTest.Lng", "<TfrmJobTest Caption=\"job\"/>");
    auto* form = NewForm<TfrmJobTest>(Application);
    form->Show();
    EXPECT_EQ(form->Caption(), "job");
    EXPECT_EQ(form->Hint(), "base hint");
    // Without files nothing changes and nothing is raised.
    auto* plain = NewForm<TfrmBaseTest>(Application);
    plain->SetCaption("designed");
    plain->Show();
    // plain has no file of its own, yet the caption set before Show is still replaced from
    // TQVForm.Lng.
    EXPECT_EQ(plain->Caption(), "base");  // TQVForm.Lng still applies to every form
}

// An installation copied from Windows spells folders and files in any case.
TEST_F(QVFormTest, LanguageFilesAreFoundInAnyCase)
{
    // The ini is written without Configure so that the folder names themselves are lowercase, and
    // the lookup must still reach files named in all lower or all upper case.
    install_.WriteFile("client/ZentorC.ini", "[CodePage]\nUICodePage=936\n");
    install_.WriteFile("client/multilanguage/chs/tqvform.lng", "<TQVForm Hint=\"base hint\"/>");
    install_.WriteFile("client/multilanguage/chs/TFRMJOBTEST.LNG", "<TfrmJobTest Caption=\"job\"/>");
    install_.WriteFile("client/multilanguage/chs/TfrmBaseGene.lng", "<T><sOption Msg=\"Options\"/></T>");
    auto* form = NewForm<TfrmJobTest>(Application);
    form->Show();
    EXPECT_EQ(form->Caption(), "job");
    EXPECT_EQ(form->Hint(), "base hint");
    // The message comes from a file whose root element is named T rather than the file's class
    // name.
    EXPECT_EQ(form->LangMsg("TfrmBaseGene", "sOption", "x", false), "Options");

    // A broken file found that way stops the show with the parser's reason.
    install_.WriteFile("client/multilanguage/chs/tqvform.lng", "<TQVForm Hint=\"a\" Hint=\"b\"/>");
    auto* broken = NewForm<TfrmJobTest>(Application);
    // The duplicate Hint attribute makes the file invalid, and Show raises LanguageControllerError
    // carrying the parser's reason with its line.
    EXPECT_EQ(test::ErrorOf<LanguageControllerError>([&] { broken->Show(); }), "Attribute Hint redefined (line 1)");
}

TEST_F(QVFormTest, OwnLanguageStopsBeforeTheBaseForm)
{
    Configure("936");
    WriteLang("TQVForm.Lng", "<TQVForm Caption=\"base\"/>");
    WriteLang("TfrmBaseTest.Lng", "<TfrmBaseTest Hint=\"own\"/>");
    auto* form = NewForm<TfrmJobTest>(Application);
    // The own-language load walks up from the form's class but stops before TQVForm, so
    // TfrmBaseTest.Lng's hint is applied and the base caption is not.
    form->LoadOwnLanguage(form, true);
    EXPECT_EQ(form->Caption(), "QVForm");
    EXPECT_EQ(form->Hint(), "own");
}

TEST_F(QVFormTest, ConvertFormRunsOnce)
{
    Configure("950");
    auto* form = NewForm<TQVForm>(Application);
    form->SetHint("提示");
    form->ConvertForm();
    // The second call must change nothing further, and the Converted flag records that the
    // conversion has already run.
    form->ConvertForm();
    EXPECT_EQ(form->Hint(), "\xB4\xA3\xA5\xDC");
    EXPECT_TRUE(form->Converted());
}

TEST_F(QVFormTest, LangMsgFromFileOrDefault)
{
    Configure("950");
    // With UICodePage 950 the language files are read from the CHT folder.
    install_.WriteFile("client/MultiLanguage/CHT/TfrmBaseGene.Lng", "<TfrmBaseGene><sOption Msg=\"Options\"/><sBare/></TfrmBaseGene>");
    auto* form = NewForm<TQVForm>(Application);
    // A Msg attribute found in the file is returned as written.
    EXPECT_EQ(form->LangMsg("TfrmBaseGene", "sOption", "选项"), "Options");
    EXPECT_EQ(form->LangMsg("TfrmBaseGene", "sBare", "提示"), "\xB4\xA3\xA5\xDC");         // default, shown in Big5
    EXPECT_EQ(form->LangMsg("TfrmBaseGene", "sBare", "提示", false), "提示");                 // default as designed
    // With no file for the class name, the default is returned unchanged.
    EXPECT_EQ(form->LangMsg("NoFile", "sOption", "x"), "x");
}

TEST(DisabledGlyphTest, DarkAndOutlinePixelsBecomeTheEmbossedImage)
{
    // Fuchsia fills the border as the transparent colour, a 3x3 silver block sits inside it, and
    // one black pixel marks the top-right corner.
    const TColor t = clFuchsia;
    TBitmap glyph(5, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) glyph.SetPixel(x, y, t);
    for (int y = 1; y <= 3; ++y)
        for (int x = 1; x <= 3; ++x) glyph.SetPixel(x, y, clSilver);  // light block
    glyph.SetPixel(4, 0, clBlack);                                      // a dark corner pixel
    MakeDisabledGlyph(&glyph);
    ASSERT_EQ(glyph.Width(), 10);
    EXPECT_EQ(glyph.Pixel(2, 2), ColorToRGB(clSilver));  // the original stays on the left
    const TColor face = ColorToRGB(clBtnFace), light = ColorToRGB(clBtnHighlight), dark = ColorToRGB(clBtnShadow);
    struct Case { int x, y; TColor expected; };
    const Case cases[] = {
        {1, 1, dark},   // light, next to transparent: outline
        {2, 2, light},  // light inside: not marked, but below-right of a marked pixel
        {3, 3, dark},
        {4, 4, light},  // transparent, below-right of a marked pixel
        {0, 0, face},
        {4, 0, dark},   // dark pixel
        {0, 4, face},
    };
    // Pixels of the disabled copy are read at x + 5 because that copy starts at the original
    // width.
    for (const auto& c : cases) EXPECT_EQ(glyph.Pixel(5 + c.x, c.y), c.expected) << c.x << "," << c.y;
}

}  // namespace
}  // namespace qvn
