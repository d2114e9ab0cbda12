/*
 * Reads fuzz input from the front of rest_, which only shrinks: Line, Int and Separator each take
 * one line, Rest takes all that is left, and reads past the end give empty results.
 */
#include "InputLines.h"

#include <algorithm>
#include <charconv>
#include <climits>

namespace qvn::fuzz {

std::string_view InputLines::Line()
{
    const size_t end = rest_.find('\n');
    const std::string_view line = rest_.substr(0, end);
    // A last line without '\n' is returned whole and leaves rest_ empty; a '\r' before a '\n'
    // stays part of the line.
    rest_ = end == std::string_view::npos ? std::string_view() : rest_.substr(end + 1);
    return line;
}

std::string_view InputLines::Rest()
{
    const std::string_view rest = rest_;
    rest_ = {};
    return rest;
}

int LeadingInt(std::string_view text)
{
    long long value = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc::result_out_of_range)
        value = !text.empty() && text[0] == '-' ? LLONG_MIN : LLONG_MAX;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

int InputLines::Int()
{
    return LeadingInt(Line());
}

std::string InputLines::Separator()
{
    const std::string_view line = Line();
    unsigned code = 0;
    if (line.size() > 1 && line[0] == '#' &&
        std::from_chars(line.data() + 1, line.data() + line.size(), code).ec == std::errc())
        return std::string(1, static_cast<char>(code & 0xFF));
    return std::string(line);
}

}  // namespace qvn::fuzz
