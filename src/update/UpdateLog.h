#pragma once
// The downloader's alert log: "Log/Alert_QVDownLoadNewFileU_<YYYYMMDD>.log"
// under the running program's own folder (the installation's folder is not
// asked for), or under the temporary folder when that one cannot be written.

#include <string>
#include <string_view>

namespace qvn {

bool WriteUpdateAlert(std::string_view text);
// The file a line goes to first.
std::string UpdateAlertLogFileName();

}  // namespace qvn
