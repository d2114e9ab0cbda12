#pragma once
// Fuzz inputs written as lines, so that seeds can be read and written by hand:
// each argument of a call is one line, and the last may take the rest of the
// input, line ends included.
#include <cstdint>
#include <string>
#include <string_view>

namespace qvn::fuzz {

class InputLines {
public:
    InputLines(const uint8_t* data, size_t size) : rest_(reinterpret_cast<const char*>(data), size) {}

    // The next line without its end; empty once the input is used up.
    std::string_view Line();
    // Everything not read yet.
    std::string_view Rest();
    // The next line as a number (clamped to int); 0 when it is none.
    int Int();
    // The next line as a field separator: "#3" is the field separator character.
    std::string Separator();

private:
    std::string_view rest_;
};

// The leading number of the text (clamped to int); 0 when there is none.
int LeadingInt(std::string_view text);

}  // namespace qvn::fuzz
