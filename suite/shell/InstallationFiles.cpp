/*
 * Writes an installation's files under one folder and adds a line to the caller's list for each
 * file created or updated. WriteIfMissing leaves existing files alone. WriteCurrent compares the
 * content byte for byte and writes only on a difference. CopyCurrent reads a source and copies its
 * mode, and CopyFolderCurrent does that for each regular file directly inside a folder. Place
 * makes the parent folders and writes with mode 0600 or 0644. Note sets the flag that
 * ChangedAnything reports. The list is held by reference, so it must outlive the writer.
 */
#include "InstallationFiles.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Exceptions.h"
#include "platform/FileText.h"

namespace qvn {

namespace fs = std::filesystem;

namespace {

std::string ContentOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // An unreadable source raises, which stops the copy before anything is written.
    if (!in) throw Exception("Cannot read " + path);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

bool SameContent(const std::string& path, const std::string& content)
{
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return false;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream existing;
    existing << in.rdbuf();
    // A file that cannot be read counts as different, so it is written again.
    return in.good() || in.eof() ? existing.str() == content : false;
}

}  // namespace

TInstallationFiles::TInstallationFiles(std::string folder, std::vector<std::string>& lines)
    : folder_(std::move(folder)), lines_(lines)
{
    // A trailing slash lets names be appended: "/opt/q" plus "tls/ca.key" gives
    // "/opt/q/tls/ca.key".
    if (folder_.empty() || folder_.back() != '/') folder_ += '/';
}

void TInstallationFiles::Place(const std::string& relative, const std::string& content, bool secret)
{
    const fs::path target = folder_ + relative;
    fs::create_directories(target.parent_path());
    // Mode 0600 for secrets; a failed write raises with the target path.
    if (!ReplaceFileText(target.string(), content, secret ? 0600 : 0644))
        throw Exception("Cannot write " + target.string());
}

void TInstallationFiles::Note(TFileChange change, const std::string& relative)
{
    if (change == TFileChange::Unchanged) return;
    changed_ = true;
    Tell((change == TFileChange::Created ? "created " : "updated ") + relative);
}

TFileChange TInstallationFiles::WriteIfMissing(const std::string& relative, const std::string& content, bool secret)
{
    std::error_code error;
    // An error while checking counts as missing, so the file is written.
    if (fs::exists(folder_ + relative, error)) return TFileChange::Unchanged;
    Place(relative, content, secret);
    Note(TFileChange::Created, relative);
    return TFileChange::Created;
}

TFileChange TInstallationFiles::WriteCurrent(const std::string& relative, const std::string& content, bool secret)
{
    const std::string target = folder_ + relative;
    std::error_code error;
    const bool existed = fs::exists(target, error);
    // Same content means no write, no line and no mode change.
    if (existed && SameContent(target, content)) return TFileChange::Unchanged;
    Place(relative, content, secret);
    const TFileChange change = existed ? TFileChange::Updated : TFileChange::Created;
    Note(change, relative);
    return change;
}

TFileChange TInstallationFiles::CopyCurrent(const std::string& source, const std::string& relative)
{
    const TFileChange change = WriteCurrent(relative, ContentOf(source));
    // Program files keep the mode of their source (executable libraries).
    if (change != TFileChange::Unchanged) fs::permissions(folder_ + relative, fs::status(source).permissions());
    return change;
}

void TInstallationFiles::CopyFolderCurrent(const std::string& sourceFolder, const std::string& relative)
{
    std::error_code error;
    if (!fs::is_directory(sourceFolder, error)) throw Exception("The folder " + sourceFolder + " is missing: build the project first (scripts/build.sh)");
    // Not recursive; relative must end with '/', since names are appended to it.
    for (const auto& entry : fs::directory_iterator(sourceFolder))
        if (entry.is_regular_file()) CopyCurrent(entry.path().string(), relative + entry.path().filename().string());
}

}  // namespace qvn
