#pragma once
// Where a remote program file is fetched from: the update server's base
// address and the file's remote name, made into one URL.

#include <string>
#include <string_view>

namespace qvn::download {

// The registry key of the library's own settings under HKEY_LOCAL_MACHINE.
std::string SettingsKey(std::string_view appName);

// Server when it is not blank, else the "BaseURL" value of SettingsKey(AppName);
// empty when neither is set.
std::string UpdateServerBase(std::string_view server, std::string_view appName);

struct DownloadUrl {
    bool Ok = false;
    std::string Url;      // when Ok
    std::string Message;  // why not
};

// Base (http or https) + the remote name's folders, each percent-encoded.
// '\' and '/' both separate; a drive "d:" becomes the folder "d". Remote names
// with a ".." folder, or without any name, are refused.
DownloadUrl MakeDownloadUrl(std::string_view base, std::string_view remoteFile);

}  // namespace qvn::download
