#include "remote/TcpTransport.h"

#include <cstdio>
#include <functional>
#include <mutex>
#include <random>

#include "remote/FrameChannel.h"
#include "remote/TlsContext.h"
#include "remote/WireError.h"

namespace qvn {

namespace {

// Calls that store something the client cannot find again without its
// answer: sent under a key of the client's making, and sent once more on a
// new connection when the answer was lost, so that the server answers what
// the first one stored instead of storing it twice.
bool IsRepeatable(std::string_view member) { return member == "Request" || member == "Request1"; }

std::string NewRequestKey()
{
    std::random_device random;
    char text[40];
    std::snprintf(text, sizeof text, "%08x%08x%08x%08x", random(), random(), random(), random());
    return text;
}

using TOpenChannel = std::function<std::unique_ptr<TFrameChannel>()>;

class TTcpServerProxy : public Dispatch {
public:
    TTcpServerProxy(std::unique_ptr<TFrameChannel> channel, std::chrono::milliseconds callTimeout, TOpenChannel reopen)
        : channel_(std::move(channel)), callTimeout_(callTimeout), reopen_(std::move(reopen))
    {
    }

    Variant Invoke(std::string_view member, CallKind kind, std::span<Variant> args) override
    {
        std::lock_guard lock(mutex_);
        if (!IsRepeatable(member)) return Exchange(member, kind, args, {});
        const std::string key = NewRequestKey();
        try {
            return Exchange(member, kind, args, key);
        } catch (const EWireError&) {
            channel_ = reopen_();  // raises when the server cannot be reached again
            return Exchange(member, kind, args, key);
        }
    }

private:
    Variant Exchange(std::string_view member, CallKind kind, std::span<Variant> args, const std::string& key)
    {
        const WireDeadline deadline = WireClock::now() + callTimeout_;
        WireCall call{std::string(member), kind, std::vector<Variant>(args.begin(), args.end()), key};
        channel_->Send(call, deadline);
        WireMessage answer;
        try {
            answer = channel_->Receive(deadline);
        } catch (const EWireError&) {
            channel_->Close();  // after a broken answer the stream cannot be trusted
            throw;
        }
        if (auto* raised = std::get_if<WireRaised>(&answer)) RaiseRemoteException(raised->ClassName, raised->Message);
        auto* result = std::get_if<WireResult>(&answer);
        if (!result || result->Args.size() != args.size()) {
            channel_->Close();
            throw EWireError("The application server answered " + std::string(member) + " with an unexpected message");
        }
        for (size_t i = 0; i < args.size(); ++i) args[i] = std::move(result->Args[i]);
        return std::move(result->Value);
    }

    std::mutex mutex_;  // one call at a time on one connection
    std::unique_ptr<TFrameChannel> channel_;
    std::chrono::milliseconds callTimeout_;
    TOpenChannel reopen_;
};

}  // namespace

std::unique_ptr<TFrameChannel> TTcpTransport::Open(const TConnectTarget& target) const
{
    const WireDeadline deadline = WireClock::now() + std::chrono::milliseconds(timeouts_.ConnectMs);
    auto channel = std::make_unique<TFrameChannel>();
    channel->Connect(target.Address, target.Port, deadline);
    // The login travels in the greeting: the server is checked before it.
    if (!trust_.AuthorityFile.empty())
        channel->SecureAsClient(TTlsContext::ForClient(trust_.AuthorityFile), target.Address, target.Port, deadline);
    channel->Send(WireHello{target.ServerName, {login_.Company, login_.User, login_.Password}}, deadline);
    WireMessage answer = channel->Receive(deadline);
    if (auto* refused = std::get_if<WireRefused>(&answer)) throw EWireError(refused->Message);
    if (!std::holds_alternative<WireWelcome>(answer))
        throw EWireError("The application server at " + target.Address + ":" + std::to_string(target.Port) +
                         " answered the greeting with an unexpected message");
    return channel;
}

DispatchPtr TTcpTransport::Connect(const TConnectTarget& target)
{
    const TTcpTransport self = *this;
    return std::make_shared<TTcpServerProxy>(Open(target), std::chrono::milliseconds(timeouts_.CallMs),
                                             [self, target] { return self.Open(target); });
}

void RaiseRemoteException(const std::string& className, const std::string& message)
{
    if (className == "Exception") throw Exception(message);
    if (className == "EDatabaseError") throw EDatabaseError(message);
    if (className == "EVariantError") throw EVariantError(message);
    if (className == "EConvertError") throw EConvertError(message);
    if (className == "EAbort") throw EAbort(message);
    throw EOleError(message);
}

}  // namespace qvn
