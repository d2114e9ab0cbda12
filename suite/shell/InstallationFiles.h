#pragma once
// Writing the files of an installation so that a reader never sees half of
// one: each is written beside its place and renamed over it. What the writer
// did is told in one line each.

#include <string>
#include <vector>

namespace qvn {

enum class TFileChange { Created, Updated, Unchanged };

class TInstallationFiles {
public:
    // folder: where the files go; shownRoot: how lines name that folder.
    TInstallationFiles(std::string folder, std::vector<std::string>& lines);

    // A configuration file: written when missing, kept as it is otherwise
    // (a person may have edited it).
    TFileChange WriteIfMissing(const std::string& relative, const std::string& content, bool secret = false);
    // A file the installation keeps to this build's content (what it lists
    // comes with the programs): replaced when it differs. A secret one is
    // readable by its owner only.
    TFileChange WriteCurrent(const std::string& relative, const std::string& content, bool secret = false);
    // A program file: replaced when its content differs from the source.
    TFileChange CopyCurrent(const std::string& source, const std::string& relative);
    // Every regular file of a folder (not below), as CopyCurrent.
    void CopyFolderCurrent(const std::string& sourceFolder, const std::string& relative);
    void Tell(const std::string& line) { lines_.push_back(line); }
    // A change made by another hand than this writer's.
    void Changed(const std::string& line)
    {
        changed_ = true;
        Tell(line);
    }
    bool ChangedAnything() const { return changed_; }
    const std::string& Folder() const { return folder_; }

private:
    void Place(const std::string& relative, const std::string& content, bool secret);
    void Note(TFileChange change, const std::string& relative);

    std::string folder_;
    std::vector<std::string>& lines_;
    bool changed_ = false;
};

}  // namespace qvn
