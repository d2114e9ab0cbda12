#pragma once
// Brings a local program file up to date from the update server before it is
// loaded: asks the download library whether the local copy is outdated,
// fetches the zipped new copy into a private folder, unpacks it there and puts
// the one expected file in place of the old one. Runs only where the upgrade
// switch is on; elsewhere every check succeeds without doing anything.
// Nothing raises out of these functions.

#include <string>
#include <string_view>

namespace qvn {

// Parses the server's file description (ServerFileInfo.h) and runs
// DownloadIfNewer with its stamp and the folder of its path.
bool UpdateServerProgram(std::string_view info, const std::string& localFile, std::string& message, bool interactive);

// False with the reason in Message (also written to the downloader's alert
// log) when the local file is outdated and could not be replaced; the old
// file then stays as it was. Interactive: a failed download or unpacking is
// shown in an error box whose Retry repeats it and whose Abort gives up.
bool DownloadIfNewer(std::string_view stamp, std::string_view remoteFolder, const std::string& localFile,
                     bool interactive, std::string& message);

// Trimmed, with a separator appended when not empty and not ending in '\' or '/'.
std::string NormalizeFolder(std::string_view text);

}  // namespace qvn
