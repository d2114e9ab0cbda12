// What the shell hands the program form: --set values, the run mode, and a
// saved scheme turned into values by control name; and what it refuses
// before anything starts.

#include <gtest/gtest.h>

#include <string>

#include "RunValues.h"
#include "SchemeStore.h"
#include "ShellArguments.h"
#include "platform/Exceptions.h"
#include "support/ErrorOf.h"

namespace qvn::test {
namespace {

// An exact, case-sensitive search by name, returning null when the control is absent.
const Variant* ValueOf(const TRunValues& values, const std::string& name)
{
    for (const auto& [control, value] : values.Entries())
        if (control == name) return &value;
    return nullptr;
}

TEST(RunValueOfText, ReadsRangesListsNumbersFlagsAndTexts)
{
    // A range gives three elements: its marker, the begin and the end. A list is split at commas
    // and trimmed, with the empty last item dropped, and each item is wrapped in its own array.
    EXPECT_EQ(RunValueOfText("S0001..S0009"), VarArrayOf({Variant("\x04"), Variant("S0001"), Variant("S0009")}));
    EXPECT_EQ(RunValueOfText("..S0009"), VarArrayOf({Variant("\x04"), Variant(""), Variant("S0009")})) << "open begin";
    EXPECT_EQ(RunValueOfText("S0001, E0002,"),
              VarArrayOf({Variant("\x05"), VarArrayOf({Variant("S0001")}), VarArrayOf({Variant("E0002")})}));
    EXPECT_EQ(RunValueOfText("2"), Variant(2)) << "a combo box's item index";
    EXPECT_EQ(RunValueOfText("0"), Variant(0));
    // Plain digits become an integer only without a leading zero and within the integer's length;
    // "0" alone is a number.
    EXPECT_EQ(RunValueOfText("0001"), Variant("0001")) << "leading zeros are a text's";
    EXPECT_EQ(RunValueOfText("99999999999"), Variant("99999999999")) << "too long for a number";
    EXPECT_EQ(RunValueOfText("TRUE"), Variant(true));
    EXPECT_EQ(RunValueOfText("202401"), Variant(202401));
    EXPECT_EQ(RunValueOfText(""), Variant(""));
}

TEST(RunValues, RefusesMalformedAssignmentsAndModes)
{
    struct Bad {
        const char* given;
        bool mode;
    } const bad[] = {
        {"ed01", false}, {"=202401", false}, {"1ed=2", false}, {"ed 01=2", false}, {"ed-01=2", false},
        {"later", true}, {"at:", true}, {"at:2024-02-30 10:00", true}, {"at:2024-01-31 24:00", true},
        {"at:2024-01-31 10:00x", true}, {"at:31.01.2024 10:00", true}, {"NOW", true},
    };
    // mode selects AddRunMode, otherwise AddAssignment. The error must name the option that was
    // given, and a refused value must add nothing.
    for (const Bad& b : bad) {
        TRunValues values;
        const std::string error = ErrorOf<Exception>([&] { b.mode ? values.AddRunMode(b.given) : values.AddAssignment(b.given); });
        EXPECT_NE(error, "<no error>") << b.given;
        EXPECT_NE(error.find(b.mode ? "--mode" : "--set"), std::string::npos) << error;
        EXPECT_TRUE(values.Empty()) << b.given << ": nothing half-taken";
    }
}

TEST(RunValues, TheRunModeChoosesOneButtonAndTheTimeOfAnAtRun)
{
    TRunValues now;
    now.AddRunMode("now");
    ASSERT_EQ(now.Entries().size(), 1u);
    // "now" sets a single control. "at:" also sets the date with slashes, and the hour, minute and
    // second as integers, with the second at 0.
    EXPECT_EQ(now.Entries()[0].first, "rdoRealTime");

    TRunValues at;
    at.AddRunMode("at:2024-02-29 07:05");
    ASSERT_NE(ValueOf(at, "rdoExceptTime"), nullptr);
    EXPECT_EQ(*ValueOf(at, "edDate"), Variant("2024/02/29"));
    EXPECT_EQ(*ValueOf(at, "edHour"), Variant(7));
    EXPECT_EQ(*ValueOf(at, "edMin"), Variant(5));
    EXPECT_EQ(*ValueOf(at, "edSec"), Variant(0));
}

TEST(RunValues, ALaterValueOfTheSameControlReplacesTheEarlierInItsPlace)
{
    TRunValues values;
    values.AddAssignment("ed01=202401");
    values.AddAssignment("cbo03=1");
    values.AddAssignment("ED01=202402");
    ASSERT_EQ(values.Entries().size(), 2u);
    // ED01 matches ed01 ignoring case, so the first spelling and position stay and only the value
    // changes.
    EXPECT_EQ(values.Entries()[0].first, "ed01");
    EXPECT_EQ(values.Entries()[0].second, Variant(202402));
}

TEST(RunValues, ASchemeBecomesValuesByControlName)
{
    TSchemeRecord scheme;
    scheme.Name = "sample";
    scheme.Props = "ed01.text;cbo03.itemindex;sp02.style;chkLog.checked;;sp04.style;sp05.style;";
    // Props and Values pair up by position: each property names the control before its dot, and
    // each value takes one CRLF line. The empty property still consumes the "ignored" line.
    scheme.Values = "202401\r\n1\r\nsp_Range\x03S0001\x03S0005\r\nTrue\r\nignored\r\n"
                    "sp_Discrete\x03" "E0001\x01Name\x04" "E0002\x04\r\nsp_UserChoice\x03" "1\x03" "A\x03" "B\r\n";
    TRunValues values;
    values.AddScheme(scheme);
    // A text property stays text, unlike --set, while itemindex gives a number and checked gives a
    // boolean.
    EXPECT_EQ(*ValueOf(values, "ed01"), Variant("202401"));
    EXPECT_EQ(*ValueOf(values, "cbo03"), Variant(1));
    EXPECT_EQ(*ValueOf(values, "sp02"), VarArrayOf({Variant("\x04"), Variant("S0001"), Variant("S0005")}));
    EXPECT_EQ(*ValueOf(values, "chkLog"), Variant(true));
    EXPECT_EQ(*ValueOf(values, "sp04"), VarArrayOf({Variant("\x05"), VarArrayOf({Variant("E0001"), Variant("Name")}),
                                                    VarArrayOf({Variant("E0002")})}))
        << "the empty entry took its line: nothing shifted";
    EXPECT_EQ(*ValueOf(values, "sp05"), VarArrayOf({Variant("\x04"), Variant("A"), Variant("B")}));
}

TEST(RunValues, ASchemeWithAnUnreadableValueNamesIt)
{
    for (const char* line : {"x1", "sp_Range\x03only-begin", "sp_Tree\x03x"}) {
        TSchemeRecord scheme;
        scheme.Name = "broken";
        // Lines starting with 'x' feed an itemindex property and the others a style property. Each
        // must fail with the scheme's name quoted in the error.
        scheme.Props = std::string(line)[0] == 'x' ? "cbo03.itemindex;" : "sp02.style;";
        scheme.Values = std::string(line) + "\r\n";
        TRunValues values;
        const std::string error = ErrorOf<Exception>([&] { values.AddScheme(scheme); });
        EXPECT_NE(error.find("\"broken\""), std::string::npos) << line << ": " << error;
    }
}

TEST(RunValues, TheRunParametersAreTheFormsByNameEntry)
{
    TRunValues values;
    values.AddAssignment("ed01=202401");
    const Variant params = values.RunParameters(1);
    // [False, [mode, [True, [names, values]]]]
    ASSERT_TRUE(params.IsArray());
    EXPECT_EQ(params[0], Variant(false));
    const Variant& run = params[1];
    // The argument to RunParameters comes back as the mode element, and each control's name
    // appears twice in its names pair.
    EXPECT_EQ(run[0], Variant(1));
    EXPECT_EQ(run[1][0], Variant(true));
    EXPECT_EQ(run[1][1][0][0], VarArrayOf({Variant("ed01"), Variant("ed01")}));
    EXPECT_EQ(run[1][1][1][0], Variant(202401));
}

TEST(ShellArguments, RefusesWhatNoCommandTakes)
{
    // run takes the value options set and mode, the flag direct, and one positional argument,
    // which is why two positional arguments are refused.
    const std::map<std::string, TCommandSyntax> commands = {{"run", {{"set", "mode"}, {"direct"}, 1}}};
    struct Bad {
        std::vector<std::string> args;
        const char* reason;
    } const bad[] = {
        {{}, "No command"},
        {{"fly"}, "Unknown command"},
        {{"run", "--colour", "red"}, "Unknown option --colour"},
        {{"run", "VKLB58", "--set"}, "--set needs a value"},
        {{"run", "--direct=yes"}, "--direct takes no value"},
        {{"run", "VKLB58", "VKLB59"}, "Too many arguments"},
    };
    for (const Bad& b : bad) EXPECT_NE(ErrorOf<Exception>([&] { ParseShellArguments(b.args, commands); }).find(b.reason), std::string::npos) << b.reason;

    const TShellArguments parsed =
        ParseShellArguments({"run", "VKLB58", "--set", "ed01=1", "--set=cbo03=2", "--direct", "--mode", "at:x y"}, commands);
    // Repeated --set values are kept in order, whether given as a separate value or after "=", and
    // a value containing a space stays whole.
    EXPECT_EQ(parsed.Positional, std::vector<std::string>{"VKLB58"});
    EXPECT_EQ(parsed.Values("set"), (std::vector<std::string>{"ed01=1", "cbo03=2"}));
    EXPECT_TRUE(parsed.Has("direct"));
    EXPECT_EQ(parsed.Value("mode"), "at:x y");
}

}  // namespace
}  // namespace qvn::test
