/*
 * Parses the text once into an ordered list of sections, each holding its entries in file order,
 * and answers every read by a linear search of that list. The constructor and FromText both feed
 * text to Parse, so a file and a string read alike. Lookups go through FindSection and FindEntry,
 * which compare names with SameTextAscii and stop at the first match. A repeated key is therefore
 * stored and listed but never read for its value.
 */
#include "platform/IniFile.h"

#include "platform/AsciiText.h"
#include "platform/FileText.h"
#include "platform/Format.h"

namespace qvn {
namespace {

constexpr size_t kMaxValueLength = 2047;

// Removes only a matching pair: 'abc' gives abc, "abc' stays as it is, and "" becomes empty; a
// lone quote is too short to be stripped.
std::string StripQuotes(std::string s)
{
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
        return s.substr(1, s.size() - 2);
    return s;
}

}  // namespace

TIniFile::TIniFile(const std::string& fileName) : fileName_(fileName) { Parse(ReadFileTextOrNothing(fileName)); }

TIniFile TIniFile::FromText(std::string_view text)
{
    TIniFile f;
    f.Parse(text);
    return f;
}

void TIniFile::Parse(std::string_view text)
{
    // A UTF-8 byte order mark is skipped only at the very start of the text.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    Section* current = nullptr;
    bool currentIsDuplicate = false;
    while (!text.empty()) {
        // A line ends at CR or LF, so "a\r\nb" yields "a", an empty line and "b"; the empty one is
        // dropped as blank.
        size_t eol = text.find_first_of("\r\n");
        std::string line = TrimText(text.substr(0, eol));
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
        // A ';' makes a comment only as the first non-blank character; later in a line it stays
        // part of the value.
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            size_t close = line.find(']');
            // The name runs to the first ']', or to the line's end when there is none, so "[ Main"
            // names Main; text after ']' is ignored.
            std::string name = TrimText(std::string_view(line).substr(1, close == std::string::npos ? std::string::npos : close - 1));
            // A repeated section is never reached by the platform's reader: skip its lines.
            currentIsDuplicate = FindSection(name) != nullptr;
            if (!currentIsDuplicate) {
                sections_.push_back({name, {}});
                current = &sections_.back();
            }
            continue;
        }
        // Lines before the first section header, and lines under a repeated header, are dropped.
        if (current == nullptr || currentIsDuplicate) continue;
        size_t eq = line.find('=');
        Entry e;
        if (eq == std::string::npos) {
            // The trimmed line becomes the key and the value stays empty.
            e.key = line;
        } else {
            e.key = TrimText(std::string_view(line).substr(0, eq));
            e.value = StripQuotes(TrimText(std::string_view(line).substr(eq + 1)));
            // The cut comes after the quotes are stripped, so a quoted value of 2047 characters
            // plus its two quotes is kept whole.
            if (e.value.size() > kMaxValueLength) e.value.resize(kMaxValueLength);
        }
        current->entries.push_back(std::move(e));
    }
}

const TIniFile::Section* TIniFile::FindSection(std::string_view name) const
{
    for (const auto& s : sections_)
        if (SameTextAscii(s.name, name)) return &s;
    return nullptr;
}

const TIniFile::Entry* TIniFile::FindEntry(std::string_view section, std::string_view key) const
{
    const Section* s = FindSection(section);
    if (s == nullptr) return nullptr;
    for (const auto& e : s->entries)
        if (SameTextAscii(e.key, key)) return &e;
    return nullptr;
}

bool TIniFile::SectionExists(std::string_view section) const { return FindSection(section) != nullptr; }

bool TIniFile::ValueExists(std::string_view section, std::string_view key) const
{
    return FindEntry(section, key) != nullptr;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const
{
    const Entry* e = FindEntry(section, key);
    return e ? e->value : std::string(def);
}

int TIniFile::ReadInteger(std::string_view section, std::string_view key, int def) const
{
    std::string s = ReadString(section, key, "");
    // "0x1F" is handed to StrToIntDef as "$1F"; a bare "0x" is only two characters and is passed
    // unchanged.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) s = "$" + s.substr(2);
    return StrToIntDef(s, def);
}

std::vector<std::string> TIniFile::ReadSection(std::string_view section) const
{
    std::vector<std::string> keys;
    if (const Section* s = FindSection(section))
        for (const auto& e : s->entries) keys.push_back(e.key);
    return keys;
}

std::vector<std::pair<std::string, std::string>> TIniFile::ReadSectionValues(std::string_view section) const
{
    std::vector<std::pair<std::string, std::string>> lines;
    // Each key is looked up again by name, so the lines a=1 and a=2 give the pairs (a,1) and
    // (a,1).
    for (auto& key : ReadSection(section)) {
        std::string value = ReadString(section, key, "");
        lines.emplace_back(std::move(key), std::move(value));
    }
    return lines;
}

std::vector<std::string> TIniFile::ReadSections() const
{
    std::vector<std::string> names;
    for (const auto& s : sections_) names.push_back(s.name);
    return names;
}

}  // namespace qvn
