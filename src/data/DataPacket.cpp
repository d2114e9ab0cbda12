/*
 * Checks a provider's answer and copies it into a TDataPacket, and builds such an answer from
 * names and rows. ReadDataPacket checks the outer pair of elements, then reads the names with
 * ReadFieldNames and each row with ReadRow against the number of names. The first problem raises
 * EDatabaseError through RaiseMalformed, so a partly read packet is never returned. DataPacketOf
 * does the reverse, giving every array bounds from 0.
 */
#include "data/DataPacket.h"

#include "platform/AsciiText.h"
#include "platform/Exceptions.h"

namespace qvn {

namespace {

[[noreturn]] void RaiseMalformed(std::string_view providerName, const std::string& what)
{
    throw EDatabaseError("Data packet of provider '" + std::string(providerName) + "' is malformed: " + what);
}

bool IsOneDimArray(const Variant& v) { return v.IsArray() && v.DimCount() == 1; }

std::vector<std::string> ReadFieldNames(const Variant& names, std::string_view providerName)
{
    if (!IsOneDimArray(names)) RaiseMalformed(providerName, "the field names are not a one-dimensional array");
    std::vector<std::string> result;
    for (int i = names.LowBound(); i <= names.HighBound(); ++i) {
        const Variant& name = names[i];
        // Positions in messages count from 1 whatever the array's bounds: with bounds 5..7, the
        // element at 6 is reported as field name 2.
        const int position = i - names.LowBound() + 1;
        if (!name.IsText())
            RaiseMalformed(providerName, "field name " + std::to_string(position) + " is " + VarTypeName(name.Type()) +
                                             ", not a text");
        // The name is trimmed before the empty and repeat checks, so a name of only blanks counts
        // as empty.
        std::string text = TrimText(name.ToString());
        if (text.empty()) RaiseMalformed(providerName, "field name " + std::to_string(position) + " is empty");
        // Each name is compared with every earlier one through SameIdentAscii, so the check grows
        // with the square of the column count.
        for (const std::string& earlier : result)
            if (SameIdentAscii(earlier, text)) RaiseMalformed(providerName, "field name '" + text + "' repeats");
        result.push_back(std::move(text));
    }
    return result;
}

// Arrays and Dispatch objects are refused; any other variant type passes as a value.
bool IsScalar(const Variant& v) { return !v.IsArray() && v.Type() != VarType::Dispatch; }

std::vector<Variant> ReadRow(const Variant& row, size_t columns, int position, std::string_view providerName)
{
    const std::string where = "row " + std::to_string(position);
    if (!IsOneDimArray(row)) RaiseMalformed(providerName, where + " is not a one-dimensional array");
    // The elements are taken as they are, so the row's own bounds do not matter; the returned
    // vector is a copy of them.
    const std::vector<Variant>& values = row.ArrayRef().Elements();
    if (values.size() != columns)
        RaiseMalformed(providerName, where + " has " + std::to_string(values.size()) + " values for " +
                                         std::to_string(columns) + " fields");
    for (size_t c = 0; c < values.size(); ++c)
        if (!IsScalar(values[c]))
            RaiseMalformed(providerName, where + " holds " + VarTypeName(values[c].Type()) + " in field " +
                                             std::to_string(c + 1));
    return values;
}

}  // namespace

TDataPacket ReadDataPacket(const Variant& answer, std::string_view providerName)
{
    // An answer that is an array of the wrong shape is reported as another array; anything else is
    // reported by its variant type.
    if (!IsOneDimArray(answer) || answer.ArrayRef().ElementCount() != 2)
        RaiseMalformed(providerName, std::string("expected [field names, rows], got ") +
                                         (answer.IsArray() ? "another array" : VarTypeName(answer.Type())));
    // Indexing from LowBound lets the outer pair have any bounds.
    const Variant& names = answer[answer.LowBound()];
    const Variant& rows = answer[answer.LowBound() + 1];
    TDataPacket packet;
    packet.FieldNames = ReadFieldNames(names, providerName);
    // The names are read first, so the row length check below can compare against their count.
    if (!IsOneDimArray(rows)) RaiseMalformed(providerName, "the rows are not a one-dimensional array");
    const std::vector<Variant>& rowList = rows.ArrayRef().Elements();
    packet.Rows.reserve(rowList.size());
    for (size_t r = 0; r < rowList.size(); ++r)
        packet.Rows.push_back(ReadRow(rowList[r], packet.FieldNames.size(), static_cast<int>(r + 1), providerName));
    return packet;
}

Variant DataPacketOf(const std::vector<std::string>& fieldNames, const std::vector<std::vector<Variant>>& rows)
{
    std::vector<Variant> names(fieldNames.begin(), fieldNames.end());
    std::vector<Variant> rowValues;
    rowValues.reserve(rows.size());
    for (const auto& row : rows) rowValues.push_back(VarArrayOf(row));
    // For names {"A","B"} and rows {{1,"x"}} this gives [["A","B"],[[1,"x"]]].
    return VarArrayOf({VarArrayOf(std::move(names)), VarArrayOf(std::move(rowValues))});
}

}  // namespace qvn
