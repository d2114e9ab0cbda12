// The language library's two functions on any bytes: Length bytes in, no
// terminator needed, the result terminated within OutputSize, and a second
// call with the returned length + 1 getting the whole text, NUL bytes kept. The input is a
// byte for the direction ('G': GB to Big5, else Big5 to GB), a byte for the
// output size (4 bytes a step), then the text.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Qvlanguage.h"

namespace {

[[noreturn]] void Fail(const char* what)
{
    fprintf(stderr, "language library: %s\n", what);
    abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    const bool toBig5 = data[0] == 'G';
    const int outputSize = data[1] * 4;
    // Exactly the input's bytes on the heap, so that a read past Length is caught.
    std::vector<char> source(data + 2, data + size);
    std::vector<char> output(static_cast<size_t>(outputSize));
    const int length = static_cast<int>(source.size());
    const auto convert = toBig5 ? GBtoBIG5 : BIG5toGB;
    const int whole = convert(source.data(), length, output.data(), outputSize);
    if (whole < 0) Fail("a valid call returned -1");
    if (outputSize > 0 && std::memchr(output.data(), 0, output.size()) == nullptr) Fail("the output has no terminator");
    // A buffer of the returned length + 1 takes the whole text, of that length.
    std::vector<char> full(static_cast<size_t>(whole) + 1);
    if (convert(source.data(), length, full.data(), whole + 1) != whole) Fail("a second call gave another length");
    if (std::strlen(full.data()) > static_cast<size_t>(whole)) Fail("the whole text is longer than reported");
    // NUL is never part of a GB or Big5 character, and nothing else becomes one:
    // every NUL of the input is in the output.
    if (std::count(source.begin(), source.end(), '\0') != std::count(full.begin(), full.begin() + whole, '\0'))
        Fail("NUL bytes of the input are missing from the output");
    return 0;
}
