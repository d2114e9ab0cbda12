#pragma once
// A folder of our own in the temporary folder (mode 0700, unique name), where
// a download and its unpacked files wait; removed with everything in it when
// the object goes, on every path.

#include <string>

namespace qvn {

class TPrivateFolder {
public:
    // Created under Parent; Valid() is false when it could not be.
    explicit TPrivateFolder(const std::string& parent);
    ~TPrivateFolder();
    TPrivateFolder(const TPrivateFolder&) = delete;
    TPrivateFolder& operator=(const TPrivateFolder&) = delete;

    bool Valid() const { return !path_.empty(); }
    // With a trailing '/'.
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

}  // namespace qvn
