#pragma once
// Where an installation of the suite keeps a configuration file: its folder
// from the registry, or the user's profile folder when profiles are per user
// and that folder holds the file. Edition-neutral, so that the configuration
// readers of the module and the parties outside it (the server manager) find
// the same file.

#include <string>

namespace qvn {

struct TZentorConfigFile {
    bool KeyFound = false;      // the suite's registry key exists
    std::string InstallFolder;  // with its trailing '/'; empty when the registry names none
    std::string ProfileType;
    std::string UserName = "Default";  // the profile's user, with per-user profiles
    std::string ConfigFolder;          // where the file is read
    std::string FileName;              // ConfigFolder + the file's name
};

// installValueName: "ClientPath" or "ServerPath"; fileName: "ZentorC.ini", "ZentorS.ini".
TZentorConfigFile LocateZentorConfigFile(const char* installValueName, const char* fileName);

// The user-interface code page of the client installation ([CodePage]
// UICodePage of its ZentorC.ini): "936", "950", "437", ...; the process's
// system code page text when the installation or the key is missing.
std::string ClientUICodePage();

}  // namespace qvn
