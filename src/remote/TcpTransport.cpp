#include "remote/TcpTransport.h"

#include <mutex>

#include "remote/FrameChannel.h"
#include "remote/TlsContext.h"
#include "remote/WireError.h"

namespace qvn {

namespace {

class TTcpServerProxy : public Dispatch {
public:
    TTcpServerProxy(std::unique_ptr<TFrameChannel> channel, std::chrono::milliseconds callTimeout)
        : channel_(std::move(channel)), callTimeout_(callTimeout)
    {
    }

    Variant Invoke(std::string_view member, CallKind kind, std::span<Variant> args) override
    {
        std::lock_guard lock(mutex_);
        const WireDeadline deadline = WireClock::now() + callTimeout_;
        WireCall call{std::string(member), kind, std::vector<Variant>(args.begin(), args.end())};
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

private:
    std::mutex mutex_;  // one call at a time on one connection
    std::unique_ptr<TFrameChannel> channel_;
    std::chrono::milliseconds callTimeout_;
};

}  // namespace

DispatchPtr TTcpTransport::Connect(const TConnectTarget& target)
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
    return std::make_shared<TTcpServerProxy>(std::move(channel), std::chrono::milliseconds(timeouts_.CallMs));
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
