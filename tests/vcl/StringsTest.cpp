/*
 * Tests TStringList: lines with attached object pointers, index errors, case-insensitive lookup,
 * name=value lines, Text splitting, CommaText and DelimitedText quoting, sorted mode with its
 * duplicate rules, custom sorting, change events under nested updates, and Assign and AddStrings.
 * Two helpers turn a list into a std::vector of strings and back, so each test can compare a
 * list's whole contents in one assertion.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/ErrorOf.h"
#include "vcl/Strings.h"

namespace qvn {
namespace {

using Lines = std::vector<std::string>;

// Copies only the texts through operator[]; the tests check objects separately.
Lines LinesOf(const TStrings& list)
{
    Lines lines;
    for (int i = 0; i < list.Count(); ++i) lines.push_back(list[i]);
    return lines;
}

// Clears first, so a list reused across cases holds only that case's lines; on a sorted list, Add
// places each line by order rather than keeping the given order.
void Fill(TStrings& list, const Lines& lines)
{
    list.Clear();
    for (const std::string& s : lines) list.Add(s);
}

TEST(StringListTest, IndexOutOfBoundsRaisesWithTheIndex)
{
    TStringList list;
    Fill(list, {"a", "b"});
    struct Case {
        const char* what;
        std::function<void()> run;
        const char* message;
    } cases[] = {
        {"get", [&] { list.Get(2); }, "List index out of bounds (2)"},
        {"get negative", [&] { list.Get(-1); }, "List index out of bounds (-1)"},
        {"put", [&] { list.Put(5, "x"); }, "List index out of bounds (5)"},
        {"object", [&] { list.GetObject(2); }, "List index out of bounds (2)"},
        {"insert past end", [&] { list.Insert(3, "x"); }, "List index out of bounds (3)"},
        {"delete", [&] { list.Delete(2); }, "List index out of bounds (2)"},
        {"exchange", [&] { list.Exchange(0, 9); }, "List index out of bounds (9)"},
        {"move", [&] { list.Move(0, 2); }, "List index out of bounds (2)"},
        {"names", [&] { list.Names(4); }, "List index out of bounds (4)"},
    };
    // Each message names the bad index; after all the failures the list still holds its two lines.
    for (const Case& c : cases) EXPECT_EQ(test::ErrorOf<EStringListError>(c.run), c.message) << c.what;
    EXPECT_EQ(LinesOf(list), (Lines{"a", "b"}));
}

TEST(StringListTest, EditingKeepsObjectsWithTheirLines)
{
    TStringList list, a, b;
    list.AddObject("one", &a);
    list.Add("two");
    list.InsertObject(0, "zero", &b);
    list.Insert(3, "three");
    EXPECT_EQ(LinesOf(list), (Lines{"zero", "one", "two", "three"}));
    // Exchange gives one, zero, two, three; Move then takes "one" out of index 0 and puts it at
    // index 3.
    list.Exchange(0, 1);
    list.Move(0, 3);  // "one" to the end
    EXPECT_EQ(LinesOf(list), (Lines{"zero", "two", "three", "one"}));
    EXPECT_EQ(list.Objects(0), &b);
    EXPECT_EQ(list.Objects(3), &a);
    EXPECT_EQ(list.IndexOfObject(&a), 3);
    // Put replaces the text and keeps the object that was attached to the line.
    list.Put(3, "uno");
    EXPECT_EQ(list.Objects(3), &a);
    list.Delete(0);
    EXPECT_EQ(LinesOf(list), (Lines{"two", "three", "uno"}));
}

TEST(StringListTest, IndexOfIgnoresCaseUnlessCaseSensitive)
{
    TStringList list;
    Fill(list, {"Alpha", "beta", "\xD6\xD0\xCE\xC4"});
    EXPECT_EQ(list.IndexOf("ALPHA"), 0);
    EXPECT_EQ(list.IndexOf("Beta"), 1);
    // The non-ASCII line is found by its exact bytes.
    EXPECT_EQ(list.IndexOf("\xD6\xD0\xCE\xC4"), 2);
    EXPECT_EQ(list.IndexOf("gamma"), -1);
    list.SetCaseSensitive(true);
    EXPECT_EQ(list.IndexOf("ALPHA"), -1);
    EXPECT_EQ(list.IndexOf("Alpha"), 0);
}

TEST(StringListTest, NameValueLines)
{
    TStringList list;
    Fill(list, {"Host=db1", "plain", "Port=", "a=b=c"});
    // A name is the text before the first "="; a line with no "=" has an empty name.
    EXPECT_EQ(list.Names(0), "Host");
    EXPECT_EQ(list.Names(1), "");
    EXPECT_EQ(list.Values("HOST"), "db1");
    // Lookup ignores case, and a value is everything after the first "=", so "a=b=c" gives "b=c".
    EXPECT_EQ(list.Values("a"), "b=c");
    EXPECT_EQ(list.Values("plain"), "");
    EXPECT_EQ(list.IndexOfName("port"), 2);
    list.SetValues("host", "db2");  // replaces the line, written with the given name
    list.SetValues("User", "sa");
    list.SetValues("a", "");  // an empty value removes the line
    list.SetValues("missing", "");
    EXPECT_EQ(LinesOf(list), (Lines{"host=db2", "plain", "Port=", "User=sa"}));
}

TEST(StringListTest, TextSplitsAtAnyLineEnd)
{
    struct Case {
        const char* text;
        Lines lines;
    } cases[] = {
        {"a\r\nb", {"a", "b"}},       {"a\nb\n", {"a", "b"}},        {"a\rb\r", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}}, {"a\n\rb", {"a", "", "b"}},    {"", {}},
        {"\r\n", {""}},                {" x \r\n\ty", {" x ", "\ty"}},
    };
    TStringList list;
    for (const Case& c : cases) {
        list.SetText(c.text);
        EXPECT_EQ(LinesOf(list), c.lines) << c.text;
    }
    Fill(list, {"a", "", "b"});
    // Text writes CR LF after every line, the last one included, so reading Text back gives the
    // same lines.
    EXPECT_EQ(list.Text(), "a\r\n\r\nb\r\n");
    TStringList copy;
    copy.SetText(list.Text());
    EXPECT_EQ(LinesOf(copy), LinesOf(list));
}

TEST(StringListTest, CommaTextQuotesWhatWouldNotSurviveSplitting)
{
    struct Case {
        Lines lines;
        const char* text;
    } cases[] = {
        {{"a", "b"}, "a,b"},
        {{"a b", "c"}, "\"a b\",c"},
        {{"x,y"}, "\"x,y\""},
        {{"say \"hi\""}, "\"say \"\"hi\"\"\""},
        {{""}, "\"\""},
        {{"a", "", "b"}, "a,,b"},
        {{}, ""},
        {{"tab\there"}, "\"tab\there\""},
        {{"\xD6\xD0,\xCE\xC4"}, "\"\xD6\xD0,\xCE\xC4\""},
    };
    TStringList list, back;
    for (const Case& c : cases) {
        Fill(list, c.lines);
        EXPECT_EQ(list.CommaText(), c.text);
        back.SetCommaText(list.CommaText());
        EXPECT_EQ(LinesOf(back), c.lines) << c.text;  // round trip
    }
}

TEST(StringListTest, CommaTextSplitsAtCommasAndUnquotedBlanks)
{
    struct Case {
        const char* text;
        Lines lines;
    } cases[] = {
        {"a b", {"a", "b"}},           {"  a  ,  b  ", {"a", "b"}},   {",a", {"", "a"}},
        {"a,", {"a", ""}},                 {"a,,b", {"a", "", "b"}},      {"\"x\"\"y\"", {"x\"y"}},
        {"\"unclosed", {"unclosed"}},  {"\"ab\"cd", {"ab", "cd"}},    {"", {}},
        {"   ", {}},                   {",", {"", ""}},               {"a, ", {"a"}},
    };
    TStringList list;
    for (const Case& c : cases) {
        list.SetCommaText(c.text);
        EXPECT_EQ(LinesOf(list), c.lines) << c.text;
    }
}

// Any list survives CommaText and DelimitedText: lists made of lines built
// from the characters that need quoting, empty lines at either end included.
TEST(StringListTest, DelimitedTextRoundTripKeepsEveryList)
{
    // The length argument keeps the embedded '\0', which a plain C string would cut off; the
    // alphabet holds each separator, quote and line-end character used below.
    const std::string alphabet("ab ,;|\"'\t\r\n\0\xD6\xD0", 14);
    // A fixed seed makes every run produce the same 3000 lists, so a failure repeats.
    std::mt19937 random(20240131);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    struct Style { char delimiter, quoteChar; };
    const Style styles[] = {{',', '"'}, {';', '\''}, {'|', '"'}};
    TStringList list, back;
    for (int round = 0; round < 3000; ++round) {
        // Each round builds up to four lines of up to three characters each, empty lines included.
        Lines lines(static_cast<size_t>(pick(5)));
        for (std::string& line : lines)
            for (int n = pick(4); n > 0; --n) line += alphabet[static_cast<size_t>(pick(static_cast<int>(alphabet.size())))];
        Fill(list, lines);
        back.SetCommaText(list.CommaText());
        ASSERT_EQ(LinesOf(back), lines) << "comma text " << list.CommaText();
        // The three styles take turns by round, and both lists get the same delimiter and quote
        // character.
        const Style& style = styles[round % 3];
        list.SetDelimiter(style.delimiter);
        list.SetQuoteChar(style.quoteChar);
        back.SetDelimiter(style.delimiter);
        back.SetQuoteChar(style.quoteChar);
        back.SetDelimitedText(list.DelimitedText());
        ASSERT_EQ(LinesOf(back), lines) << "delimited text " << list.DelimitedText();
    }
    // The two lists the round trip used to shorten.
    for (const Lines& lines : {Lines{"a", ""}, Lines{"", ""}}) {
        Fill(list, lines);
        back.SetCommaText(list.CommaText());
        EXPECT_EQ(LinesOf(back), lines) << list.CommaText();
    }
}

TEST(StringListTest, SortedListKeepsOrderAndHandlesDuplicates)
{
    TStringList list;
    // Sorted order ignores case, so "Apple" comes first and a search for "PEAR" still finds index
    // 2.
    list.SetSorted(true);
    Fill(list, {"pear", "Apple", "fig"});
    EXPECT_EQ(LinesOf(list), (Lines{"Apple", "fig", "pear"}));
    EXPECT_EQ(list.IndexOf("PEAR"), 2);
    EXPECT_EQ(list.IndexOf("kiwi"), -1);
    int at = -1;
    // Find fails but sets at to the place where "grape" would go, between "fig" and "pear".
    EXPECT_FALSE(list.Find("grape", at));
    EXPECT_EQ(at, 2);

    // With the default duplicate rule, a line equal to one already there (ignoring case) is not
    // added, and Add returns the index of the existing line.
    EXPECT_EQ(list.Add("APPLE"), 0);  // ignored: the existing index
    EXPECT_EQ(list.Count(), 3);
    list.SetDuplicates(dupError);
    EXPECT_EQ(test::ErrorOf<EStringListError>([&] { list.Add("Fig"); }), "String list does not allow duplicates");
    list.SetDuplicates(dupAccept);
    list.Add("Fig");
    EXPECT_EQ(list.Count(), 4);
    // With dupAccept, IndexOf returns the first of the equal lines.
    EXPECT_EQ(list.IndexOf("fig"), 1);  // the first of equal lines

    // Insert, Put and Exchange each choose a position, which a sorted list does not allow.
    for (auto op : {std::function<void()>([&] { list.Insert(0, "z"); }), std::function<void()>([&] { list.Put(0, "z"); }),
                    std::function<void()>([&] { list.Exchange(0, 1); })})
        EXPECT_EQ(test::ErrorOf<EStringListError>(op), "Operation not allowed on sorted string list");
}

TEST(StringListTest, SortingSortsLinesWithTheirObjects)
{
    TStringList list, a, b, c;
    list.AddObject("ccc", &c);
    list.AddObject("a", &a);
    list.AddObject("BB", &b);
    // Sort ignores case: "a", "BB", "ccc", and each object moves with its line.
    list.Sort();
    EXPECT_EQ(LinesOf(list), (Lines{"a", "BB", "ccc"}));
    EXPECT_EQ(list.Objects(1), &b);
    // The result is positive when line j is longer, so longer lines sort first.
    list.CustomSort([](TStringList& l, int i, int j) {
        return static_cast<int>(l[j].size()) - static_cast<int>(l[i].size());  // longest first
    });
    EXPECT_EQ(LinesOf(list), (Lines{"ccc", "BB", "a"}));
    EXPECT_EQ(list.Objects(0), &c);
    // A comparison that contradicts itself must not take the sort out of the list.
    Fill(list, {"5", "3", "9", "1", "7", "2", "8"});
    list.CustomSort([](TStringList&, int, int) { return -1; });
    // Only the count is checked; the order after such a comparison is left open.
    EXPECT_EQ(list.Count(), 7);
}

TEST(StringListTest, UpdatesFireTheEventsOnceAndOnlyForChanges)
{
    TStringList list;
    std::vector<std::string> events;
    list.OnChanging = TNotifyEvent::From([&](TObject*) { events.push_back("changing"); });
    list.OnChange = TNotifyEvent::From([&](TObject*) { events.push_back("change"); });
    list.Add("a");
    // A single change fires OnChanging and then OnChange.
    EXPECT_EQ(events, (std::vector<std::string>{"changing", "change"}));

    events.clear();
    list.BeginUpdate();
    list.BeginUpdate();
    list.Add("b");
    list.Add("c");
    list.EndUpdate();
    // Inside nested updates, OnChanging fires at the first change and OnChange waits for the
    // outermost EndUpdate; the inner EndUpdate fires nothing.
    EXPECT_EQ(events, (std::vector<std::string>{"changing"}));
    list.Delete(0);
    list.EndUpdate();
    EXPECT_EQ(events, (std::vector<std::string>{"changing", "change"}));

    events.clear();
    list.BeginUpdate();
    list.IndexOf("b");
    list.EndUpdate();
    list.EndUpdate();  // unbalanced: ignored
    // An update with only a read fires no event.
    EXPECT_TRUE(events.empty());
    list.SetText("x\r\ny");  // one update around the whole replacement
    EXPECT_EQ(events, (std::vector<std::string>{"changing", "change"}));
}

TEST(StringListTest, AssignAndAddStringsCopyLinesAndObjects)
{
    TStringList source, target, marker;
    source.AddObject("b", &marker);
    source.Add("a");
    target.Add("old");
    target.SetSorted(true);
    target.Assign(source);
    // Assign copies lines and objects, and the sorted target places "b" and its object after "a".
    EXPECT_EQ(LinesOf(target), (Lines{"a", "b"}));  // the target keeps its own sorting
    EXPECT_EQ(target.Objects(1), &marker);
    target.AddStrings(target);  // adding a list to itself changes nothing
    EXPECT_EQ(target.Count(), 2);
    source.AddStrings(target);
    // Lines from another list are appended in their own order.
    EXPECT_EQ(LinesOf(source), (Lines{"b", "a", "a", "b"}));
    EXPECT_TRUE(target.Equals(target));
    EXPECT_FALSE(target.Equals(source));
    struct NotAList : TPersistent {} other;
    // Assign from an object that is not a string list raises, naming both classes.
    EXPECT_EQ(test::ErrorOf<EConvertError>([&] { target.Assign(other); }),
              "Cannot assign a TPersistent to a TStringList");
}

}  // namespace
}  // namespace qvn
