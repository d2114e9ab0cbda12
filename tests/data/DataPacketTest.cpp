// A provider's answer read as a data packet: what is accepted, and the
// readable refusal of every shape that is not a packet.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/DataPacket.h"
#include "platform/Dispatch.h"
#include "platform/Exceptions.h"
#include "support/ErrorOf.h"
#include "support/RecordingDispatch.h"

namespace qvn {
namespace {

using test::ErrorOf;

TEST(DataPacket, ReadsNamesAndRowsWhateverTheirBounds)
{
    // The reader follows each array's own bounds: the names here run from 1 to 2, not from 0.
    Variant names = VarArrayCreate(1, 2);
    names[1] = Variant("NCONDITION");
    // A wide-string name comes back as the same narrow text as a plain one.
    names[2] = Variant(WideString(u8"CREATOR"));
    // The row's bounds, 5 to 6, differ from the names' bounds; only the number of values has to
    // match.
    Variant row = VarArrayCreate(5, 6);
    row[5] = Variant("s1");
    row[6] = Variant::Null();
    Variant rows = VarArrayCreate(3, 3);
    rows[3] = row;
    // Whatever its bounds, the lower element of the answer is read as the names and the upper one
    // as the rows.
    Variant answer = VarArrayCreate(7, 8);
    answer[7] = names;
    answer[8] = rows;

    const TDataPacket packet = ReadDataPacket(answer, "pvdConSave");

    EXPECT_EQ(packet.FieldNames, (std::vector<std::string>{"NCONDITION", "CREATOR"}));
    ASSERT_EQ(packet.Rows.size(), 1u);
    // A Null value stays Null; it is not turned into empty text.
    EXPECT_EQ(packet.Rows[0], (std::vector<Variant>{Variant("s1"), Variant::Null()}));
}

TEST(DataPacket, APacketWithoutRowsIsEmptyNotWrong)
{
    // An empty array of rows is accepted, giving a packet with no rows.
    const TDataPacket packet = ReadDataPacket(DataPacketOf({"A"}, {}), "p");
    EXPECT_EQ(packet.FieldNames, std::vector<std::string>{"A"});
    EXPECT_TRUE(packet.Rows.empty());
}

TEST(DataPacket, BuiltAndReadBackUnchanged)
{
    const std::vector<std::vector<Variant>> rows = {{Variant("x"), Variant(1), Variant(2.5)},
                                                    {Variant(), Variant(int64_t{1} << 40), Variant(true)}};
    const TDataPacket packet = ReadDataPacket(DataPacketOf({"A", "B", "C"}, rows), "p");
    EXPECT_EQ(packet.Rows, rows);
}

TEST(DataPacket, EveryWrongShapeIsRefusedWithTheReason)
{
    // A 2×2 array with two dimensions, refused even though it is an array.
    const Variant table = VarArrayCreate(VarBound{0, 1}, VarBound{0, 1});
    // A Variant that holds an object, used to show that a row value may not be an object.
    const Variant object = Variant(DispatchPtr(test::RecordingDispatch::Make()));
    const Variant goodNames = VarArrayOf({"A", "B"});
    struct Case {
        const char* what;
        Variant answer;
        std::string reason;
    };
    // Positions in the reasons count from 1 whatever the bounds. Names repeat without regard to
    // case, and the later spelling is quoted. A name of only a blank counts as empty.
    const Case cases[] = {
        {"nothing", Variant(), "expected [field names, rows], got Empty"},
        {"a text", Variant("error in provider"), "expected [field names, rows], got String"},
        {"three elements", VarArrayOf({goodNames, VarArrayOf({}), 1}), "expected [field names, rows], got another array"},
        {"two dimensions", table, "expected [field names, rows], got another array"},
        {"names not an array", VarArrayOf({"A", VarArrayOf({})}), "the field names are not a one-dimensional array"},
        {"a Null name", VarArrayOf({VarArrayOf({"A", Variant::Null()}), VarArrayOf({})}),
         "field name 2 is Null, not a text"},
        {"a number as name", VarArrayOf({VarArrayOf({7}), VarArrayOf({})}), "field name 1 is Integer, not a text"},
        {"a blank name", VarArrayOf({VarArrayOf({" "}), VarArrayOf({})}), "field name 1 is empty"},
        {"a repeated name", VarArrayOf({VarArrayOf({"Name", "NAME"}), VarArrayOf({})}), "field name 'NAME' repeats"},
        {"rows Null", VarArrayOf({goodNames, Variant::Null()}), "the rows are not a one-dimensional array"},
        {"a row not an array", VarArrayOf({goodNames, VarArrayOf({VarArrayOf({1, 2}), "x"})}),
         "row 2 is not a one-dimensional array"},
        {"a short row", VarArrayOf({goodNames, VarArrayOf({VarArrayOf({1})})}), "row 1 has 1 values for 2 fields"},
        {"a long row", VarArrayOf({goodNames, VarArrayOf({VarArrayOf({1, 2, 3})})}), "row 1 has 3 values for 2 fields"},
        {"an array value", VarArrayOf({goodNames, VarArrayOf({VarArrayOf({1, VarArrayOf({2})})})}),
         "row 1 holds Array Variant in field 2"},
        {"an object value", VarArrayOf({goodNames, VarArrayOf({VarArrayOf({object, 2})})}),
         "row 1 holds Dispatch in field 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every reason follows the same prefix, which names the provider.
        EXPECT_EQ(ErrorOf<EDatabaseError>([&] { ReadDataPacket(c.answer, "pvdConSave"); }),
                  "Data packet of provider 'pvdConSave' is malformed: " + c.reason);
    }
}

}  // namespace
}  // namespace qvn
