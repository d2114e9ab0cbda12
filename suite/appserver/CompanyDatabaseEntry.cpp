/*
 * Reads and adds entries of the company-database section in the server's ini file.
 * RecordCompanyDatabase checks the name and connection, reads any present value through TIniFile,
 * and only when none is there edits the file as text. SplitLines breaks the text into lines,
 * WithEntry places the entry, and ReplaceFile writes the result back in the file's newline style
 * with its permissions. A present value that differs is never overwritten.
 */
#include "CompanyDatabaseEntry.h"

#include <sys/stat.h>

#include <vector>

#include "CompanyDatabase.h"
#include "platform/AsciiText.h"
#include "platform/Exceptions.h"
#include "platform/FileText.h"
#include "platform/IniFile.h"

namespace qvn {
namespace {

using payable::kCompanyDatabasesSection;

bool HasControlCharacter(std::string_view text)
{
    // Bytes below 0x20 and 0x7f count as control characters.
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f) return true;
    return false;
}

// The reader trims blanks and drops matching quotes; a name or value it would
// read back differently is refused rather than written.
void CheckEntry(const std::string& companyDB, const std::string& connection)
{
    // '=' would end the key early and '[' or ']' could be read as a section header; leading or
    // trailing blanks would be trimmed away on reading.
    if (companyDB.empty() || TrimText(companyDB) != companyDB || HasControlCharacter(companyDB) ||
        companyDB.find_first_of("=[];") != std::string::npos)
        throw Exception("Not a company database name for the server configuration: \"" + companyDB + "\"");
    // A connection starting with a quote could lose it when read back, so it is refused rather
    // than written.
    if (connection.empty() || TrimText(connection) != connection || HasControlCharacter(connection) ||
        connection.front() == '"' || connection.front() == '\'')
        throw Exception("Not a connection string for the server configuration of company database " + companyDB);
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    while (start < text.size()) {
        std::string::size_type end = text.find('\n', start);
        // A last line without a newline is still kept, while a final "\n" adds no empty line. For
        // "a\r\nb" this gives "a" and "b".
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

bool IsSectionHeader(const std::string& line)
{
    const std::string trimmed = TrimText(line);
    // A trimmed line that starts with '[' and has at least two characters counts as a header; the
    // closing bracket is checked only by IsHeaderOf.
    return trimmed.size() >= 2 && trimmed.front() == '[';
}

bool IsHeaderOf(const std::string& line, std::string_view section)
{
    const std::string trimmed = TrimText(line);
    const auto close = trimmed.find(']');
    return IsSectionHeader(line) && close != std::string::npos &&
           SameTextAscii(TrimText(std::string_view(trimmed).substr(1, close - 1)), section);
}

bool IsKeyLine(const std::string& line, std::string_view key)
{
    const auto equals = line.find('=');
    // The key before the first '=' is trimmed and compared without regard to case.
    return equals != std::string::npos && SameTextAscii(TrimText(std::string_view(line).substr(0, equals)), key);
}

// The lines with the entry set: an empty entry of the name is filled in, else
// the entry goes after the section's last entry, or into a new section.
std::vector<std::string> WithEntry(std::vector<std::string> lines, const std::string& entry, const std::string& key)
{
    size_t header = 0;
    while (header < lines.size() && !IsHeaderOf(lines[header], kCompanyDatabasesSection)) ++header;
    if (header == lines.size()) {
        // A blank line separates the new section from a last line that has text.
        if (!lines.empty() && !TrimText(lines.back()).empty()) lines.emplace_back();
        lines.push_back(std::string("[") + kCompanyDatabasesSection + "]");
        lines.push_back(entry);
        return lines;
    }
    size_t insertAt = header + 1;
    for (size_t i = header + 1; i < lines.size() && !IsSectionHeader(lines[i]); ++i) {
        if (IsKeyLine(lines[i], key)) {
            // Only reached for an entry whose value reads as empty, since RecordCompanyDatabase
            // returns earlier for any present value.
            lines[i] = entry;
            return lines;
        }
        // insertAt follows the last non-blank line, so blank lines before the next section stay
        // after the new entry.
        if (!TrimText(lines[i]).empty()) insertAt = i + 1;
    }
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), entry);
    return lines;
}

// A file that exists keeps its permissions; a new one is readable by its owner
// only (a connection string may hold a password).
void ReplaceFile(const std::string& file, const std::string& text)
{
    struct stat existing {};
    // Only the permission bits of the existing mode are kept; 0600 applies when stat fails, which
    // covers a missing file.
    const mode_t mode = stat(file.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0600;
    if (!ReplaceFileText(file, text, mode)) throw Exception("Cannot write the server configuration " + file);
}

}  // namespace

std::string CompanyDatabaseConnection(const std::string& configFile, const std::string& companyDB)
{
    return TrimText(TIniFile(configFile).ReadString(kCompanyDatabasesSection, companyDB, ""));
}

TCompanyEntryChange RecordCompanyDatabase(const std::string& configFile, const std::string& companyDB,
                                          const std::string& connectionString)
{
    CheckEntry(companyDB, connectionString);
    const std::string present = CompanyDatabaseConnection(configFile, companyDB);
    // present is trimmed and CheckEntry has ruled out surrounding blanks, so an identical entry
    // compares equal here.
    if (present == connectionString) return TCompanyEntryChange::AlreadyThere;
    if (!present.empty()) return TCompanyEntryChange::KeptOther;
    const std::string text = ReadFileTextOrNothing(configFile);
    // If any line ends in "\r\n", every line is written with "\r\n".
    const std::string newline = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    std::string updated;
    for (const std::string& line : WithEntry(SplitLines(text), companyDB + "=" + connectionString, companyDB))
        updated += line + newline;
    ReplaceFile(configFile, updated);
    return TCompanyEntryChange::Added;
}

}  // namespace qvn
