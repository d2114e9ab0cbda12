/*
 * Builds the run-parameter structure that a program's SetParams takes, from three sources:
 * NAME=VALUE texts, a run mode and a stored scheme. Each source is turned into Variants and kept
 * in one ordered list of control names. A later Set of the same name, compared without case,
 * replaces the value in place. RunParameters then packs the list, with the chosen mode, into
 * nested arrays.
 */
#include "RunValues.h"

#include <cctype>

#include "SchemeStore.h"
#include "platform/AsciiText.h"
#include "platform/DateTime.h"
#include "platform/Exceptions.h"

namespace qvn {

namespace {

constexpr char kRangeMark = '\x04';
constexpr char kListMark = '\x05';
constexpr char kFieldSep = '\x03';
constexpr char kRowEnd = '\x04';
constexpr char kColumnSep = '\x01';

// Always returns at least one part: an empty text gives one empty string, and "a,,b" split at ','
// gives "a", "" and "b".
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1)
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

bool IsControlName(const std::string& name)
{
    // A control name starts with a letter and continues with letters, digits or underscores, so
    // "ed01" passes while "1ed" and "ed-1" do not.
    if (name.empty() || std::isalpha(static_cast<unsigned char>(name[0])) == 0) return false;
    for (char c : name)
        if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '_') return false;
    return true;
}

Variant RangeValue(const std::string& begin, const std::string& end)
{
    // A range is a three-element array: the range mark, then begin and end as text.
    return VarArrayOf({Variant(std::string(1, kRangeMark)), Variant(begin), Variant(end)});
}

Variant ListValue(const std::vector<std::vector<std::string>>& rows)
{
    // Index 0 holds the list mark and the rows follow from 1, so n rows need bounds 0 to n. Each
    // row is itself an array of its columns.
    Variant value = VarArrayCreate(0, static_cast<int>(rows.size()));
    value[0] = Variant(std::string(1, kListMark));
    for (size_t r = 0; r < rows.size(); ++r) {
        Variant row = VarArrayCreate(0, static_cast<int>(rows[r].size()) - 1);
        for (size_t c = 0; c < rows[r].size(); ++c) row[static_cast<int>(c)] = Variant(rows[r][c]);
        value[static_cast<int>(r) + 1] = row;
    }
    return value;
}

// A scheme's rows field: rows ended by EOT, columns split at SOH.
Variant ListOfRowsField(const std::string& field)
{
    std::vector<std::vector<std::string>> rows;
    // Empty rows are dropped, so a row end after the last row adds no row.
    for (const std::string& row : Split(field, kRowEnd))
        if (!row.empty()) rows.push_back(Split(row, kColumnSep));
    return ListValue(rows);
}

// A selection panel's scheme line: the style word and its fields.
Variant PanelValueOfLine(const std::string& line)
{
    std::vector<std::string> fields = Split(line, kFieldSep);
    // Split always answers at least one part, so fields[0] exists even for an empty line.
    const std::string style = fields[0];
    fields.erase(fields.begin());
    // A user's-choice panel keeps a flag before the fields of the style it shows.
    if (SameTextAscii(style, "sp_UserChoice") && !fields.empty()) fields.erase(fields.begin());
    // A user's-choice panel with exactly two fields left after its flag is read as a range; with
    // any other count it is read as a list from its first field. For example, sp_UserChoice with
    // fields flag, 1 and 9 gives the range 1 to 9.
    if (SameTextAscii(style, "sp_Range") || (SameTextAscii(style, "sp_UserChoice") && fields.size() == 2)) {
        if (fields.size() != 2) throw Exception("the range has no begin and end");
        return RangeValue(fields[0], fields[1]);
    }
    if (SameTextAscii(style, "sp_Discrete") || SameTextAscii(style, "sp_UserChoice"))
        return ListOfRowsField(fields.empty() ? std::string() : fields[0]);
    throw Exception("unknown panel style \"" + style + "\"");
}

Variant SchemeValueOfLine(const std::string& property, const std::string& line)
{
    if (SameTextAscii(property, "style")) return PanelValueOfLine(line);
    // std::stoi raises on a line that is no number, and AddScheme turns that into its message.
    if (SameTextAscii(property, "itemindex")) return Variant(std::stoi(line));
    // Only the text True, in any case, checks the control; anything else unchecks it.
    if (SameTextAscii(property, "checked")) return Variant(SameTextAscii(line, "True"));
    return Variant(line);
}

// "YYYY-MM-DD HH:MM" into the form's run date ("yyyy/mm/dd") and time.
void AddRunTime(TRunValues& values, const std::string& when)
{
    int year = 0, month = 0, day = 0, hour = -1, minute = -1;
    char tail = 0;
    // The trailing %c catches extra text: sscanf then converts six items instead of five and the
    // time is refused. So "2024-01-31 18:30x" fails while "2024-01-31 18:30" passes.
    if (std::sscanf(when.c_str(), "%4d-%2d-%2d %2d:%2d%c", &year, &month, &day, &hour, &minute, &tail) != 5 ||
        !IsValidDate(year, month, day) || hour < 0 || hour > 23 || minute < 0 || minute > 59)
        throw Exception("--mode at: needs a real date and time, as at:2024-01-31 18:30");
    char date[16];
    // For example, 2024-01-31 18:30 becomes edDate 2024/01/31, edHour 18, edMin 30 and edSec 0.
    std::snprintf(date, sizeof date, "%04d/%02d/%02d", year, month, day);
    values.Set("edDate", Variant(std::string(date)));
    values.Set("edHour", Variant(hour));
    values.Set("edMin", Variant(minute));
    values.Set("edSec", Variant(0));
}

}  // namespace

Variant RunValueOfText(const std::string& text)
{
    // Text is tried as a range first, then as a list, then as a flag, then as a number, so "1..9"
    // is a range even if it also holds commas.
    if (const size_t dots = text.find(".."); dots != std::string::npos)
        return RangeValue(text.substr(0, dots), text.substr(dots + 2));
    if (text.find(',') != std::string::npos) {
        std::vector<std::vector<std::string>> rows;
        for (const std::string& item : Split(text, ','))
            if (!TrimText(item).empty()) rows.push_back({TrimText(item)});
        return ListValue(rows);
    }
    if (SameTextAscii(text, "true") || SameTextAscii(text, "false")) return Variant(SameTextAscii(text, "true"));
    // Plain digits under ten characters without a leading zero become an int, so "202401" is a
    // number while "007" and "1234567890" stay text. The length limit keeps std::stoi within int
    // range.
    const bool number = !text.empty() && text.size() < 10 && (text == "0" || text[0] != '0') &&
                        text.find_first_not_of("0123456789") == std::string::npos;
    return number ? Variant(std::stoi(text)) : Variant(text);
}

void TRunValues::Set(const std::string& control, Variant value)
{
    // Names match without regard to case and keep their first position and spelling; a new name
    // goes to the end.
    for (auto& entry : entries_)
        if (SameTextAscii(entry.first, control)) {
            entry.second = std::move(value);
            return;
        }
    entries_.emplace_back(control, std::move(value));
}

void TRunValues::AddAssignment(const std::string& assignment)
{
    const size_t equals = assignment.find('=');
    // With no '=', substr up to npos takes the whole text, and the npos test below then refuses
    // it.
    const std::string name = TrimText(assignment.substr(0, equals));
    if (equals == std::string::npos || !IsControlName(name))
        throw Exception("--set takes NAME=VALUE with a control name, as --set ed01=202401 (not \"" + assignment + "\")");
    Set(name, RunValueOfText(assignment.substr(equals + 1)));
}

void TRunValues::AddRunMode(const std::string& mode)
{
    // The at: prefix counts only at position 0, so everything after its three characters is the
    // time.
    const bool at = mode.rfind("at:", 0) == 0;
    if (mode != "now" && mode != "queue" && !at)
        throw Exception("--mode is now, queue or at:YYYY-MM-DD HH:MM (not \"" + mode + "\")");
    // The time is read before anything is set: a refused mode leaves no button checked.
    TRunValues runTime;
    if (at) AddRunTime(runTime, mode.substr(3));
    // The chosen button only: checking it releases the others of its group.
    Set(mode == "now" ? "rdoRealTime" : mode == "queue" ? "rdoQueue" : "rdoExceptTime", Variant(true));
    // The time entries follow the button, in the order AddRunTime set them.
    for (const auto& [name, value] : runTime.Entries()) Set(name, value);
}

void TRunValues::AddScheme(const TSchemeRecord& scheme)
{
    // Both line-end forms are accepted: the carriage return of a CRLF line is dropped.
    std::vector<std::string> lines = Split(scheme.Values, '\n');
    for (std::string& line : lines)
        if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> entries = Split(scheme.Props, ';');
    size_t lineIndex = 0;
    for (const std::string& raw : entries) {
        const std::string entry = TrimText(raw);
        // An empty last entry, from a trailing ';', ends the walk. An empty entry anywhere else
        // still uses up a line.
        if (entry.empty() && &raw == &entries.back()) break;
        // The nth property takes the nth value line; when the lines run out, the value is an empty
        // string.
        const std::string line = lineIndex < lines.size() ? lines[lineIndex] : std::string();
        ++lineIndex;
        const size_t dot = entry.find('.');
        // An entry without a dot names no control property and is skipped, but its line has
        // already been used up.
        if (dot == std::string::npos) continue;
        try {
            // The part before the first dot is the control name and the rest is the property, so
            // ed01.Text sets ed01 from its line as text.
            Set(entry.substr(0, dot), SchemeValueOfLine(entry.substr(dot + 1), line));
        } catch (const std::exception& e) {
            throw Exception("The scheme \"" + scheme.Name + "\" holds a value of " + entry + " that cannot be read (" +
                            e.what() + ")");
        }
    }
}

Variant TRunValues::RunParameters(int mode) const
{
    const int count = static_cast<int>(entries_.size());
    Variant names = VarArrayCreate(0, count - 1);
    Variant values = VarArrayCreate(0, count - 1);
    for (int k = 0; k < count; ++k) {
        const auto& [name, value] = entries_[static_cast<size_t>(k)];
        // Each entry's name is paired with itself. Names and values go into two parallel arrays of
        // the same length, in the order of the entries.
        names[k] = VarArrayOf({Variant(name), Variant(name)});
        values[k] = value;
    }
    const Variant given = VarArrayOf({Variant(true), VarArrayOf({names, values})});
    // The outer array holds false, then the mode, then the pair of true and the names and values.
    return VarArrayOf({Variant(false), VarArrayOf({Variant(mode), given})});
}

}  // namespace qvn
