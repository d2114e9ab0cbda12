#include <gtest/gtest.h>

#include "vcl/EditTyping.h"
#include "vcl/MaskEdit.h"
#include "vcl/Messages.h"
#include "VclTestKit.h"

namespace qvn::test {
namespace {

// An edit's text with its caret '|' or its selection '[...]'.
struct Marked {
    std::string text;
    int start = 0;
    int length = 0;
};

Marked Parse(const std::string& marked)
{
    Marked m;
    for (char c : marked) {
        if (c == '|' || c == '[') {
            m.start = static_cast<int>(m.text.size());
        } else if (c == ']') {
            m.length = static_cast<int>(m.text.size()) - m.start;
        } else {
            m.text += c;
        }
    }
    return m;
}

std::string Show(const std::string& text, int start, int length)
{
    std::string out = text;
    if (length == 0) return out.insert(static_cast<size_t>(start), "|");
    out.insert(static_cast<size_t>(start + length), "]");
    return out.insert(static_cast<size_t>(start), "[");
}

// One step on an edit: characters to type, or a key.
struct Step {
    const char* typed = nullptr;
    Word key = 0;
    TShiftState shift{};
};
Step Typed(const char* chars) { return {chars, 0, {}}; }
Step Key(Word key, TShiftState shift = {}) { return {nullptr, key, shift}; }

struct EditCase {
    const char* mask;  // nullptr: a plain edit
    int maxLength;
    const char* before;
    Step step;
    const char* after;
};

const EditCase kCases[] = {
    // Year-month: typing fills the places from the caret on, over the literal.
    {"9999/99;1; ", 0, "|    /  ", Typed("202403"), "2024/03|"},
    {"9999/99;1; ", 0, "[2024/03]", Typed("202404"), "2024/04|"},
    {"9999/99;1; ", 0, "2024/0|3", Typed("4"), "2024/04|"},
    {"9999/99;1; ", 0, "2024/03|", Typed("5"), "2024/03|"},     // no place left: refused
    {"9999/99;1; ", 0, "|    /  ", Typed("2a0"), "20|  /  "},   // a letter in a digit place: refused
    {"9999/99;1; ", 0, "2024|/03", Typed("/1"), "2024/1|3"},    // the literal typed at its place moves on
    {"9999/99;1; ", 0, "2024|/  ", Typed("0"), "2024/0| "},     // a digit at the literal goes to the next place
    // Backspace and Delete blank places and keep the literals.
    {"9999/99;1; ", 0, "2024/03|", Key(VK_BACK), "2024/0| "},
    {"9999/99;1; ", 0, "2024/|03", Key(VK_BACK), "202| /03"},
    {"9999/99;1; ", 0, "|2024/03", Key(VK_BACK), "|2024/03"},
    {"9999/99;1; ", 0, "|2024/03", Key(VK_DELETE), "| 024/03"},
    {"9999/99;1; ", 0, "202[4/0]3", Key(VK_DELETE), "202| / 3"},
    {"9999/99;1; ", 0, "[2024/03]", Key(VK_BACK), "|    /  "},
    {"9999/99/99;1;_", 0, "2024/05/06|", Key(VK_BACK), "2024/05/0|_"},
    // The caret and the selection.
    {"9999/99;1; ", 0, "2024/0|3", Key(VK_HOME), "|2024/03"},
    {"9999/99;1; ", 0, "2024/0|3", Key(VK_END), "2024/03|"},
    {"9999/99;1; ", 0, "2024/0|3", Key(VK_LEFT, {ssShift}), "2024/[0]3"},
    {"9999/99;1; ", 0, "20|24/03", Key(VK_END, {ssShift}), "20[24/03]"},
    {"9999/99;1; ", 0, "20|24/03", Key(VK_HOME, {ssShift}), "[20]24/03"},
    {"9999/99;1; ", 0, "20|24/03", Key('A', {ssCtrl}), "[2024/03]"},
    // Plain edits: insert at the caret, within MaxLength.
    {nullptr, 0, "ab|cd", Typed("X"), "abX|cd"},
    {nullptr, 5, "abcde|", Typed("f"), "abcde|"},
    {nullptr, 5, "[abc]de", Typed("wxyz"), "wxy|de"},
    {nullptr, 0, "ab|cd", Key(VK_BACK), "a|cd"},
    {nullptr, 0, "ab|cd", Key(VK_DELETE), "ab|d"},
    {nullptr, 0, "a[bc]d", Key(VK_DELETE), "a|d"},
    {nullptr, 0, "ab|cd", Key(VK_RIGHT), "abc|d"},
    {nullptr, 0, "a[bc]d", Key(VK_LEFT), "a|bcd"},
    // A double-byte character is one character for the caret and for deleting.
    {nullptr, 0, "a\xD6\xD0|b", Key(VK_BACK), "a|b"},
    {nullptr, 0, "a|\xD6\xD0"
                 "b",
     Key(VK_DELETE), "a|b"},
    {nullptr, 0, "a\xD6\xD0|", Key(VK_LEFT), "a|\xD6\xD0"},
    {nullptr, 4, "a|b", Typed("\xD6\xD0\xCE\xC4"), "a\xD6\xD0|b"},  // the second would split at MaxLength
};

std::string Shown(const TCustomEdit& edit)
{
    const auto* masked = dynamic_cast<const TCustomMaskEdit*>(&edit);
    return Show(masked != nullptr ? masked->EditText() : edit.Text(), edit.SelStart(), edit.SelLength());
}

TEST(EditTypingTest, TypingAndEditingKeysActAtTheCaret)
{
    for (const EditCase& c : kCases) {
        const Step& s = c.step;
        SCOPED_TRACE(std::string(c.mask != nullptr ? c.mask : "plain") + ": " + c.before + " <- " +
                     (s.typed != nullptr ? s.typed : "key " + std::to_string(s.key)));
        TMaskEdit edit(nullptr);
        if (c.mask != nullptr) edit.SetEditMask(c.mask);
        edit.SetMaxLength(c.maxLength);
        const Marked before = Parse(c.before);
        if (c.mask != nullptr)
            edit.SetEditText(before.text);
        else
            edit.SetText(before.text);
        edit.SetSelStart(before.start);
        edit.SetSelLength(before.length);
        if (s.typed != nullptr)
            TypeAtCaret(edit, s.typed);
        else
            EXPECT_TRUE(ApplyEditKey(edit, s.key, s.shift));
        EXPECT_EQ(Shown(edit), c.after);
    }
}

TEST(EditTypingTest, ChangesFireOnChangeAndMarkTheEditModified)
{
    TMaskEdit edit(nullptr);
    edit.SetEditMask("9999/99;1; ");
    edit.SetText("2024/03");
    int changes = 0;
    edit.OnChange = TNotifyEvent::From([&](TObject*) { ++changes; });
    ASSERT_FALSE(edit.Modified());
    edit.SetSelStart(7);
    ASSERT_TRUE(ApplyEditKey(edit, VK_BACK, {}));
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(edit.Modified());
    EXPECT_EQ(edit.Text(), "2024/0 ");

    // Moving the caret changes nothing.
    ASSERT_TRUE(ApplyEditKey(edit, VK_HOME, {}));
    EXPECT_EQ(changes, 1);
    // A refused character changes nothing either.
    EXPECT_FALSE(TypeAtCaret(edit, "x"));
    EXPECT_EQ(changes, 1);
}

TEST(EditTypingTest, AReadOnlyEditKeepsItsTextButMovesItsCaret)
{
    TMaskEdit edit(nullptr);
    edit.SetText("abc");
    edit.SetReadOnly(true);
    edit.SetSelStart(3);
    EXPECT_FALSE(TypeAtCaret(edit, "d"));
    EXPECT_TRUE(ApplyEditKey(edit, VK_BACK, {}));
    EXPECT_TRUE(ApplyEditKey(edit, VK_HOME, {}));
    EXPECT_EQ(edit.Text(), "abc");
    EXPECT_EQ(edit.SelStart(), 0);
}

TEST(EditTypingTest, OtherKeysAreNotEditingKeys)
{
    TMaskEdit edit(nullptr);
    edit.SetText("abc");
    for (const Step& s : {Key(VK_RETURN), Key('A'), Key('A', {ssCtrl, ssShift}), Key(VK_BACK, {ssCtrl}), Key(VK_F2)})
        EXPECT_FALSE(ApplyEditKey(edit, s.key, s.shift)) << s.key;
    EXPECT_EQ(edit.Text(), "abc");
}

// A click past the typed characters puts the caret where typing goes on.
TEST(EditTypingTest, AClickPutsTheCaretNoFurtherThanTheTypedText)
{
    struct Case {
        const char* mask;
        const char* text;
        int clicked;
        int caret;
    };
    const Case cases[] = {
        {"9999/99;1; ", "", 7, 0},         // nothing typed: the first place
        {"9999/99;1; ", "2024/0", 7, 6},   // after the last typed digit
        {"9999/99;1; ", "2024/03", 7, 7},  // all typed: the end
        {"9999/99;1; ", "2024/03", 2, 2},  // inside the text: where clicked
        {"", "abc", 9, 3},
        {"", "abc", -1, 0},
    };
    for (const Case& c : cases) {
        TMaskEdit edit(nullptr);
        edit.SetEditMask(c.mask);
        edit.SetText(c.text);
        PutCaret(edit, c.clicked);
        EXPECT_EQ(edit.SelStart(), c.caret) << c.mask << " " << c.text << " at " << c.clicked;
        EXPECT_EQ(edit.SelLength(), 0);
    }
}

}  // namespace
}  // namespace qvn::test
