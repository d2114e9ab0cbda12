#pragma once
// The server programs an application server holds: the folder its workers
// load "<ProgramID>S.so" from. GetFileList describes one of them to a client
// that keeps a copy of its own, so that the client's updater can tell whether
// its copy is older and where the file lives on the server.

#include <string>
#include <string_view>

namespace qvn {

class TServerProgramFolder {
public:
    // folder: as configured; empty holds nothing.
    explicit TServerProgramFolder(std::string folder) : folder_(std::move(folder)) {}

    // "<Modify>stamp</Modify><Path>full path</Path>" for a server program held
    // in the folder (its name in any case; the exact spelling first), with the
    // modification time as local "YYYY/MM/DD hh:nn:ss" and the absolute path
    // of the file. "" for anything else: a name that is not a server
    // program's file name (so never a path, "..", or a hidden file), a file
    // the folder does not hold, and a link that leads out of the folder.
    std::string Describe(std::string_view fileName) const;

private:
    std::string folder_;
};

// A program ID (1 to 32 letters and digits) followed by "S.so", in any case.
bool IsServerProgramFileName(std::string_view fileName);

}  // namespace qvn
