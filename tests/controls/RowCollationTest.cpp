#include <gtest/gtest.h>

#include "controls/SelectPanelFixture.h"
#include "platform/CodePage.h"
#include "platform/TextCollator.h"
#include "support/ZentorFixture.h"

namespace qvn::test {
namespace {

std::string InCodePage(const char8_t* text, int codePage) { return FromWide(WideString(text), codePage).value(); }

struct LanguageOrder {
    const char* name;
    const char* uiCodePage;
    int codePage;
    std::vector<const char8_t*> added;
    std::vector<const char8_t*> sorted;
};

class RowOrderByLanguage : public SelectPanelTest, public ::testing::WithParamInterface<LanguageOrder> {};

TEST_P(RowOrderByLanguage, SortingListFollowsTheInterfaceLanguage)
{
    const LanguageOrder& c = GetParam();
    TOrinListView* list = panel->ItemList();
    list->SetCollationCodePage(c.uiCodePage);
    panel->SetSortListBox(true);
    for (const char8_t* text : c.added) list->AddItem({InCodePage(text, c.codePage)});
    RowList expected;
    for (const char8_t* text : c.sorted) expected.push_back({InCodePage(text, c.codePage)});
    EXPECT_EQ(Rows(), expected);
}

// Each order differs from the order of the bytes.
const LanguageOrder kLanguageOrders[] = {
    // Pinyin: sa, xin, yi (GB's second level is ordered by radical).
    {"SimplifiedByPinyin", "936", CP_GBK, {u8"乂", u8"鑫", u8"仨"}, {u8"仨", u8"鑫", u8"乂"}},
    // Strokes: 2, 3 (Big5 puts the less common characters after all common ones).
    {"TraditionalByStrokes", "950", CP_BIG5, {u8"大", u8"乂"}, {u8"乂", u8"大"}},
    // Single bytes only: 0x81 is "ü", a letter u with its mark, not a lead byte.
    {"EnglishInTheCommonOrder", "437", CP_OEM_US, {u8"ub", u8"üa", u8"Üc"}, {u8"üa", u8"ub", u8"Üc"}},
};

INSTANTIATE_TEST_SUITE_P(Languages, RowOrderByLanguage, ::testing::ValuesIn(kLanguageOrders),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SelectPanelTest, CaseBlindDuplicatesFoldCaseAndWidthButNotMarks)
{
    struct Case { const char* uiCodePage; int codePage; std::vector<const char8_t*> added; std::vector<const char8_t*> kept; };
    const Case cases[] = {
        {"936", CP_GBK, {u8"ａｂｃ", u8"ABC", u8"Abc"}, {u8"ａｂｃ"}},
        {"950", CP_BIG5, {u8"Ａ１", u8"a1"}, {u8"Ａ１"}},
        {"437", CP_OEM_US, {u8"üa", u8"ÜA", u8"ua"}, {u8"ua", u8"üa"}},
    };
    for (const Case& c : cases) {
        TOrinListView* list = panel->ItemList();
        list->ClearItems();
        list->SetCollationCodePage(c.uiCodePage);
        panel->SetCheckDuplicate(cd_CaseInsensitive);
        for (const char8_t* text : c.added) list->AddItem({InCodePage(text, c.codePage)});
        RowList expected;
        for (const char8_t* text : c.kept) expected.push_back({InCodePage(text, c.codePage)});
        EXPECT_EQ(Rows(), expected) << c.uiCodePage;
    }
}

TEST_F(SelectPanelTest, CollationComesFromTheClientConfiguration)
{
    ZentorInstall install;
    install.WriteFile("client/ZentorC.ini", "[CodePage]\nUICodePage=950\n");
    auto* fresh = new TSelectPanel(form);
    fresh->SetSortListBox(true);
    for (const char8_t* text : {u8"大", u8"乂"}) fresh->ItemList()->AddItem({InCodePage(text, CP_BIG5)});
    EXPECT_EQ(fresh->ItemList()->CollationCodePage(), "950");
    EXPECT_EQ(fresh->ItemList()->Items()->Item(0)->Caption(), InCodePage(u8"乂", CP_BIG5));
}

TEST_F(SelectPanelTest, TextsChangedInABulkUpdateAreSortedAgain)
{
    TOrinListView* list = panel->ItemList();
    panel->SetSortListBox(true);
    for (const char* text : {"a", "b", "c"}) list->AddItem({text, text});
    list->Items()->BeginUpdate();
    list->Items()->Item(0)->SetCaption("z");
    list->Items()->Item(1)->SubItems()->Put(0, "changed");
    list->Items()->EndUpdate();
    EXPECT_EQ(Rows(), (RowList{{"b", "changed"}, {"c", "c"}, {"z", "a"}}));
    list->AddItem({"y"});  // and the list's bookkeeping follows the new texts
    EXPECT_EQ(Rows(), (RowList{{"b", "changed"}, {"c", "c"}, {"y", ""}, {"z", "a"}}));
}

TEST(TextCollatorTest, KeysCompareAsTheirTextsInSequence)
{
    const TTextCollator collator("437");
    EXPECT_LT(collator.Compare("a", "B"), 0);
    EXPECT_EQ(collator.Compare("abc", "ABC"), 0);
    EXPECT_GT(collator.Compare("b", "A"), 0);
    EXPECT_LT(collator.Compare("", "a"), 0);
    // A key followed by another orders as the pair: the first text decides, a tie passes to the second.
    auto pair = [&](const char* a, const char* b) {
        std::string key;
        collator.AppendKey(a, key);
        collator.AppendKey(b, key);
        return key;
    };
    EXPECT_LT(pair("a", "z"), pair("ab", "a"));
    EXPECT_LT(pair("A", "a"), pair("a", "b"));
    EXPECT_EQ(pair("A", "b"), pair("a", "B"));
    // Bytes no code page can read still give a key; an unknown code page reads the process's.
    EXPECT_FALSE(TTextCollator("950").Key("\xFF\xFF\x80").empty());
    EXPECT_EQ(TTextCollator("1234").Compare(InCodePage(u8"ａ", CP_GBK), "A"), 0);
}

}  // namespace
}  // namespace qvn::test
