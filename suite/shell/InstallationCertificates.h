#pragma once
// The certificates of an installation (`qvshell init`): a certificate
// authority of its own, made once, and the server certificate it signs for
// 127.0.0.1 and localhost, made anew when it is missing, was signed by
// another authority or runs out within the renewal margin. The client
// configuration names the authority (ServerCAFile), so the shell's clients
// check the server against it; `qvshell serve` gives the server its
// certificate. Keys are readable by their owner only.

#include "InstallationFiles.h"
#include "ShellInstallation.h"

namespace qvn {

// A server certificate that runs out within this many days is renewed.
inline constexpr int kCertificateRenewalDays = 30;

// installation: where the installation lives (the paths its files name);
// files: where they are written now (that folder, or one beside it).
void SetUpCertificates(const TShellInstallation& installation, TInstallationFiles& files);

// The client configuration's text with the authority named in [Server
// Information] (the section is added when missing); other lines unchanged.
std::string WithServerAuthority(const std::string& clientIni, const std::string& authorityFile);

}  // namespace qvn
