#pragma once
// The messages between the module and its application server, and their
// frames: a 4-byte big-endian length, then that many bytes of MessagePack
// holding [protocol version, message kind, fields...].
//
//   client                                 server
//   Hello(version, server name[, login]) ---->
//                                 <----    Welcome(version) | Refused(message)
//   Call(member, call kind, args) ---->
//                                 <----    Result(value, args after the call)
//                                        | Raised(class name, message)
//   ... one answer per call, in order, until either side closes.
//
// The version is in every frame, so a peer that speaks another version is
// told so on its first frame instead of being misread.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "platform/Dispatch.h"
#include "platform/Variant.h"

namespace qvn {

constexpr uint32_t kWireVersion = 1;
// The largest payload a frame may declare; a longer one is refused before
// anything is read, so a bad length cannot make either side allocate it.
constexpr uint32_t kMaxFrameBytes = 64u << 20;
constexpr size_t kFrameHeaderBytes = 4;
// The most a greeting may hold before it is read: a server name and a login
// need far less, and nothing is trusted before the login is checked.
constexpr uint32_t kMaxGreetingBytes = 4096;
// The most values (every element, nil included, and every container) one
// frame may hold. Each decoded value costs a parsed object and a variant,
// some 70 bytes, however few bytes it weighs on the wire: this bounds what
// decoding one frame may cost (about 70 MiB) whatever its bytes are.
constexpr size_t kMaxFrameValues = size_t{1} << 20;

// Who opens the connection: a server that binds each connection to a user
// checks it before it welcomes the client. A greeting without one (the first
// form of the greeting) carries an empty login.
struct WireLogin {
    std::string Company;
    std::string User;
    std::string Password;
    bool Given() const { return !User.empty(); }
    friend bool operator==(const WireLogin&, const WireLogin&) = default;
};
struct WireHello {
    std::string ServerName;
    WireLogin Login;
};
struct WireWelcome {};
struct WireRefused { std::string Message; };
struct WireCall {
    std::string Member;
    CallKind Kind = CallKind::Method;
    std::vector<Variant> Args;
    // A call the client may send again after a lost connection carries a key
    // of its own making (Dispatch::InvokeRepeatable); empty for the others.
    std::string RequestKey;
};
struct WireResult {
    Variant Value;
    std::vector<Variant> Args;  // every argument as the callee left it
};
struct WireRaised {
    std::string ClassName;
    std::string Message;
};

using WireMessage = std::variant<WireHello, WireWelcome, WireRefused, WireCall, WireResult, WireRaised>;

// The kinds of message, as their frames name them.
enum class WireKind : uint8_t { Hello = 1, Welcome, Refused, Call, Result, Raised };

// The whole frame, header included. Raises EWireError for a variant that
// cannot travel or a frame longer than kMaxFrameBytes.
std::string EncodeFrame(const WireMessage& message);

// The payload length a header declares; raises EWireError when it exceeds maxBytes.
uint32_t FramePayloadLength(std::span<const std::byte, kFrameHeaderBytes> header, uint32_t maxBytes = kMaxFrameBytes);

// The kind a payload names, read from its first bytes without parsing the
// rest, so a reader can refuse a message it does not expect before it pays
// for decoding it. Raises EWireError for another version or no message.
WireKind PeekFrameKind(std::span<const std::byte> payload);

// One payload (without its header). Raises EWireError for anything else than
// one well-formed message of kWireVersion, and for a message of more than
// kMaxFrameValues values (before any of them is decoded).
WireMessage DecodeFramePayload(std::span<const std::byte> payload);

}  // namespace qvn
