#include "lang/FolderEntryCache.h"

#include <sys/stat.h>

#include "platform/OsUtils.h"

namespace qvn {
namespace {

// Coarser than any file system's clock (FAT keeps two seconds).
constexpr time_t kSettleSeconds = 2;

bool IsKind(const std::string& path, TEntryKind kind)
{
    return kind == TEntryKind::Folder ? DirectoryExists(path) : FileExists(path);
}

std::string KeyOf(const std::string& parent, const std::string& name, TEntryKind kind)
{
    std::string key(1, kind == TEntryKind::Folder ? 'D' : 'F');
    key += parent;
    key += '\0';
    key += name;
    return key;
}

}  // namespace

bool TFolderEntryCache::FolderState::operator==(const FolderState& other) const
{
    return Device == other.Device && Inode == other.Inode && Modified.tv_sec == other.Modified.tv_sec &&
           Modified.tv_nsec == other.Modified.tv_nsec;
}

bool TFolderEntryCache::ReadFolderState(const std::string& parent, FolderState& state)
{
    struct stat st {};
    if (::stat(parent.empty() ? "." : parent.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    state = FolderState{st.st_dev, st.st_ino, st.st_mtim};
    return true;
}

bool TFolderEntryCache::SettledBefore(const FolderState& state, const timespec& readAt)
{
    return state.Modified.tv_sec + kSettleSeconds < readAt.tv_sec;
}

std::string TFolderEntryCache::Find(const std::string& parent, const std::string& name, TEntryKind kind)
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    FolderState folder;
    // A folder that cannot be read as one is searched as before and its answer not kept.
    if (!ReadFolderState(parent, folder)) return EntryIgnoringCase(parent, name, kind);

    const std::string key = KeyOf(parent, name, kind);
    const std::lock_guard lock(mutex_);
    const auto kept = answers_.find(key);
    // The entry found is checked as well: a link in the folder may lose its target elsewhere.
    if (kept != answers_.end() && kept->second.Folder == folder &&
        (kept->second.Path.empty() || IsKind(kept->second.Path, kind)))
        return kept->second.Path;

    std::string path = EntryIgnoringCase(parent, name, kind);
    if (!SettledBefore(folder, now)) {
        if (kept != answers_.end()) answers_.erase(kept);
        return path;
    }
    if (kept == answers_.end() && answers_.size() >= capacity_) answers_.clear();
    answers_[key] = Answer{folder, path};
    return path;
}

}  // namespace qvn
