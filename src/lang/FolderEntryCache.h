#pragma once
// Entries of folders found by name in any ASCII case, kept while their folder
// stays as it was. Installations copied from Windows spell folders and files
// in any case, so finding one may mean reading the whole folder; a form's
// show asks for the language file of every class of its chain, most of them
// missing. A folder's modification time changes whenever an entry is added,
// removed or renamed in it, so an answer is used again only while the folder
// still has the time (and identity) it had when the answer was found, and a
// language file that comes or goes while the process runs is found at the
// next lookup.

#include <sys/types.h>

#include <ctime>
#include <map>
#include <mutex>
#include <string>

#include "platform/OsUtils.h"

namespace qvn {

class TFolderEntryCache {
public:
    // Keeps at most `capacity` answers; a full cache starts again empty.
    explicit TFolderEntryCache(size_t capacity) : capacity_(capacity) {}

    // What EntryIgnoringCase (platform/OsUtils.h) answers, from the cache
    // while the folder is unchanged.
    std::string Find(const std::string& parent, const std::string& name, TEntryKind kind);

private:
    struct FolderState {
        dev_t Device = 0;
        ino_t Inode = 0;
        timespec Modified{};
        bool operator==(const FolderState& other) const;
    };
    struct Answer {
        FolderState Folder;
        std::string Path;
    };

    static bool ReadFolderState(const std::string& parent, FolderState& state);
    // A folder changed less than a moment before it was read may change again
    // within the same tick of its clock without its time moving on.
    static bool SettledBefore(const FolderState& state, const timespec& readAt);

    std::mutex mutex_;
    std::map<std::string, Answer> answers_;
    size_t capacity_;
};

}  // namespace qvn
