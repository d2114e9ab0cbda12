/*
 * Copies each shipped language folder from the source tree into a scratch installation set to the
 * matching UI code page. It then checks three things: a shown TQVForm activates its language
 * controller, the form keeps its designed font, and the shipped message files give each language's
 * own text.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "lang/LanguageFolder.h"
#include "lang/QVForm.h"
#include "platform/CodePage.h"
#include "support/ZentorFixture.h"
#include "vcl/Charsets.h"
#include "vcl/VclTestKit.h"

namespace qvn {
namespace {

// The language files the project ships, installed for each user-interface language.
class LanguageFilesTest : public test::VclTest {
protected:
    // copy overwrites and recurses, so the next case can install over the same installation.
    // create_directories also makes the MultiLanguage parent, which copy itself does not create.
    void Install(const std::string& codePage, const std::string& language)
    {
        install_.WriteFile("client/ZentorC.ini", "[CodePage]\nUICodePage=" + codePage + "\n");
        const std::filesystem::path target = install_.Folder("client/MultiLanguage/" + language);
        std::filesystem::create_directories(target);
        std::filesystem::copy(std::filesystem::path(QVN_SOURCE_DIR) / "resources/lang" / language, target,
                              std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive);
    }
    test::ZentorInstall install_;
};

TEST_F(LanguageFilesTest, EveryShippedLanguageLoads)
{
    struct Case { const char* codePage; const char* language; WideString over; };
    const Case cases[] = {
        {"936", "CHS", u8"处理完毕! "},
        {"950", "CHT", u8"處理完畢! "},
        {"437", "ENG", u8"Done! "},
    };
    for (const auto& c : cases) {
        Install(c.codePage, c.language);
        auto* form = NewForm<TQVForm>(Application);
        form->Show();
        EXPECT_TRUE(form->LangController()->Active()) << c.language;  // TQVForm.Lng was read
        // The form's own font stays as designed in every language.
        EXPECT_EQ(form->Font()->Name(), "宋体") << c.language;
        EXPECT_EQ(form->Font()->Charset(), DEFAULT_CHARSET) << c.language;
        // The expected message is given as wide text and turned into the process's ANSI code page
        // with WideToAnsi. The trailing space belongs to the message. For sOption it is enough
        // that the text is not the default, which shows TfrmBaseGene.Lng was found in every
        // language.
        EXPECT_EQ(ReadLangMsg(TDesignType::dtClient, "TfrmBaseBatch", "sOver", "default"), WideToAnsi(c.over)) << c.language;
        EXPECT_NE(ReadLangMsg(TDesignType::dtClient, "TfrmBaseGene", "sOption", "default"), "default") << c.language;
        FreeComponent(form);
    }
}

}  // namespace
}  // namespace qvn
