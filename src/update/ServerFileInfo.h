#pragma once
// The application server's description of a program file it holds: its
// modification stamp and its full path, in the tagged form
// "<Modify>stamp</Modify><Path>path</Path>" or the assignment form
// "Modify = 'stamp' Path = 'path'".

#include <string>
#include <string_view>

namespace qvn {

struct TServerFileInfo {
    std::string Stamp;
    std::string Path;
};

// Each value: the tagged form first, then the assignment form; a value whose
// closing tag or quote is missing, or that is in neither form, is empty.
TServerFileInfo ParseServerFileInfo(std::string_view info);

// Everything up to and including the last '\', '/' or ':'; empty without one.
std::string RemoteFolderOf(std::string_view fullPath);

}  // namespace qvn
