#pragma once
// `qvshell init`: sets up an embedded installation, or brings one up to date.
// A new installation is put together in a folder beside its place and moved
// there when complete, so a failed setup leaves nothing behind; an existing
// one keeps its configuration and data, gets the program files of this build
// and whatever part is missing. Running it again changes nothing and says so.

#include <string>
#include <vector>

#include "PasswordHash.h"
#include "ShellInstallation.h"

namespace qvn {

// Where this build keeps what an installation gets.
struct TSetupSources {
    std::string ModuleFolder;         // the program module of the full edition and its libraries
    std::string ServerProgramFolder;  // the server program libraries
    std::string LanguageFolder;       // language files, one folder per language
    std::string ServerManagerLibrary; // the server manager library

    static TSetupSources OfThisBuild();
};

struct TSetupOptions {
    int Port = 2110;  // of a new installation; 0 = a port free now
    THashCost Cost = THashCost::Interactive;
};

// Answers the lines that say what was done.
std::vector<std::string> SetUpInstallation(const TShellInstallation& installation, const TSetupSources& sources,
                                           const TSetupOptions& options);

}  // namespace qvn
