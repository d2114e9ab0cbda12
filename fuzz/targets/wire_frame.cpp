// The frame reader of the wire protocol on what a peer may send: the 4-byte
// header, then the payload. Whatever it decodes must encode again, and that
// frame must decode to the same message (compared by its bytes, so that a
// NaN compares equal to itself), of the kind its first bytes name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "platform/Exceptions.h"
#include "remote/WireError.h"
#include "remote/WireMessages.h"

using namespace qvn;

namespace {

std::span<const std::byte> PayloadOf(const std::string& frame)
{
    return std::as_bytes(std::span(frame)).subspan(kFrameHeaderBytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto bytes = std::as_bytes(std::span(data, size));
    if (bytes.size() < kFrameHeaderBytes) return 0;
    try {
        // A small limit, so that the fuzzer reaches the refusal of long frames.
        const uint32_t length = FramePayloadLength(bytes.first<kFrameHeaderBytes>(), 4096);
        const auto payload = bytes.subspan(kFrameHeaderBytes);
        if (payload.size() < length) return 0;  // the reader would wait for the rest
        const WireMessage message = DecodeFramePayload(payload.first(length));
        // What the kind read from the first bytes says must be what decoding found.
        if (static_cast<size_t>(PeekFrameKind(payload.first(length))) != message.index() + 1) std::abort();
        const std::string once = EncodeFrame(message);
        const std::string twice = EncodeFrame(DecodeFramePayload(PayloadOf(once)));
        if (once != twice) std::abort();
    } catch (const EWireError&) {
        // Refused by design.
    }
    return 0;
}
