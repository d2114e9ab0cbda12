#pragma once
// A small program form for the tests: the generic form with its protected
// operations reachable, a connection configured as the options form does it,
// and a log of the template operations it was asked for.

#include <string>
#include <vector>

#include "form/BaseGene.h"
#include "remote/SocketConnection.h"

namespace qvn::test {

inline constexpr char kAppServerName[] = "RazariDavuzevO.dmReportCounter";

class TfrmTestGene : public TfrmBaseGene {
public:
    explicit TfrmTestGene(TComponent* owner) : TfrmBaseGene(owner) { SetName("frmVKLB58"); }

    using TfrmBaseGene::InitComServices;
    using TfrmBaseGene::InitF2Window;
    void SetOptionFlags(uint8_t flags) { optionFlags_ = flags; }
    void SetCompanyCode(const std::string& code) { companyCode_ = code; }
    // What a field check does when the field is bad.
    void MarkCheckFailed() { checkFailed_ = true; }

    std::string serverName = kAppServerName;
    std::vector<std::string> log;

protected:
    void ConfigureConnection(TSocketConnection* connection) override
    {
        TfrmBaseGene::ConfigureConnection(connection);
        connection->SetServerName(serverName);
    }
    void AfterLoadPower() override { log.push_back("AfterLoadPower"); }
};

}  // namespace qvn::test
