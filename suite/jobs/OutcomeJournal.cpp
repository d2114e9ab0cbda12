/*
 * Serialises pending outcomes as fixed-order 14-field arrays in hexadecimal text, one per line,
 * and keeps them in a mutex-guarded list mirrored to a file behind a header naming the database.
 * Add and Remove rewrite the whole file each time; TakeUnclaimed and Release mark entries busy so
 * that two writers never take the same outcome at once.
 */
#include "OutcomeJournal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <fstream>

#include "VariantBytes.h"
#include "platform/Exceptions.h"

namespace qvn {

namespace {

constexpr const char* kJournalMagic = "qvn-outcome-journal 1 ";
constexpr int kFields = 14;

// The database's name without what may be secret in it: the header only has
// to tell two databases apart.
std::string DatabaseFingerprint(const std::string& key)
{
    // A 64-bit hash folding in each byte of the key, printed as 16 hex digits, so the file names
    // its database without holding the key itself.
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : key) hash = (hash ^ c) * 1099511628211ull;
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

Variant Int64(int64_t v) { return Variant(v); }

}  // namespace

std::string EncodePendingOutcome(const TPendingOutcome& o)
{
    VarArray fields(0, kFields - 1);
    int i = 0;
    fields.Put(i++, Int64(o.Claimed.JobNo));
    fields.Put(i++, Variant(o.Claimed.Record.WorkerID));
    fields.Put(i++, Variant(o.Claimed.Record.Attempts));
    fields.Put(i++, Variant(o.Claimed.RunNo));
    fields.Put(i++, Variant(o.Claimed.RunDate));
    // A claim without a start time is written with the end time, so a decoded StartedAt is always
    // set.
    fields.Put(i++, Int64(o.Claimed.Record.StartedAt.value_or(o.EndedAt)));
    fields.Put(i++, Variant(std::string(1, JobStateCode(o.State))));
    fields.Put(i++, Variant(o.Text));
    fields.Put(i++, Int64(o.EndedAt));
    fields.Put(i++, Variant(o.Next.has_value()));
    fields.Put(i++, Variant(o.Next ? o.Next->RunNo : 0));
    fields.Put(i++, Variant(o.Next ? o.Next->RunDate : std::string()));
    fields.Put(i++, Int64(o.Next ? o.Next->DueAt : 0));
    fields.Put(i++, Variant(o.Claimed.Record.Ticket));
    // Hexadecimal text holds no line breaks, so each outcome fits on one line of the file.
    return VariantToHex(Variant(std::move(fields)));
}

std::optional<TPendingOutcome> DecodePendingOutcome(const std::string& line)
{
    try {
        const Variant v = VariantFromHex(line);
        // Any other shape, such as another field count, counts as damaged; conversion failures
        // below land in the catch.
        if (!v.IsArray() || v.LowBound() != 0 || v.HighBound() != kFields - 1) return std::nullopt;
        TPendingOutcome o;
        int i = 0;
        o.Claimed.JobNo = v[i++].ToInt64();
        o.Claimed.Record.WorkerID = v[i++].ToString();
        o.Claimed.Record.Attempts = v[i++].ToInt();
        o.Claimed.RunNo = v[i++].ToInt();
        o.Claimed.RunDate = v[i++].ToString();
        o.Claimed.Record.StartedAt = v[i++].ToInt64();
        const std::string state = v[i++].ToString();
        o.State = JobStateFromCode(state);
        o.Text = v[i++].ToString();
        o.EndedAt = v[i++].ToInt64();
        const bool hasNext = v[i++].ToBool();
        TNextRun next;
        next.RunNo = v[i++].ToInt();
        next.RunDate = v[i++].ToString();
        next.DueAt = v[i++].ToInt64();
        if (hasNext) o.Next = next;
        o.Claimed.Record.Ticket = v[i++].ToString();
        // A line that decodes but has no job number, no worker or a state code of other than one
        // character is treated as damaged too.
        if (o.Claimed.JobNo <= 0 || o.Claimed.Record.WorkerID.empty() || state.size() != 1) return std::nullopt;
        return o;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

TOutcomeJournal::TOutcomeJournal(std::string path, const std::string& databaseKey)
    : path_(std::move(path)), header_(kJournalMagic + DatabaseFingerprint(databaseKey))
{
    // An empty path keeps the journal in memory only; Save then writes nothing.
    if (!path_.empty()) Load();
}

void TOutcomeJournal::Load()
{
    std::ifstream in(path_);
    if (!in) return;
    std::string line;
    std::getline(in, line);
    if (line != header_) {
        // The file is kept under a new name with the current time, so a journal of another
        // database is neither used nor lost.
        const std::string aside = path_ + ".set-aside-" + std::to_string(std::time(nullptr));
        std::rename(path_.c_str(), aside.c_str());
        std::fprintf(stderr,
                     "job journal %s: %s; set aside as %s, its outcomes are not written\n", path_.c_str(),
                     line.rfind(kJournalMagic, 0) == 0 ? "it belongs to another database" : "it is no outcome journal",
                     aside.c_str());
        return;
    }
    int lineNo = 1;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty()) continue;
        if (auto outcome = DecodePendingOutcome(line)) {
            // Loaded entries start not busy, so the first TakeUnclaimed hands them out.
            entries_.push_back({nextId_++, std::move(*outcome), false});
        } else {
            std::fprintf(stderr, "job journal %s: line %d is damaged and skipped\n", path_.c_str(), lineNo);
        }
    }
    if (!entries_.empty())
        std::fprintf(stderr, "job journal %s: %zu run outcomes wait to be written\n", path_.c_str(), entries_.size());
}

void TOutcomeJournal::Save() const
{
    if (path_.empty()) return;
    // An empty journal leaves no file, so the next start loads nothing.
    if (entries_.empty()) {
        unlink(path_.c_str());
        return;
    }
    std::string text = header_ + "\n";
    for (const Entry& e : entries_) text += EncodePendingOutcome(e.Outcome) + "\n";
    // Written to a temporary file, flushed to disk and renamed over the journal, so a crash leaves
    // the old file or the new one whole, never a half-written one.
    const std::string temporary = path_ + ".new";
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool written = fd >= 0;
    // Loops because write may store fewer bytes than asked.
    for (size_t done = 0; written && done < text.size();) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0) written = false;
        else done += static_cast<size_t>(n);
    }
    if (written) written = fsync(fd) == 0;
    if (fd >= 0) close(fd);
    if (written) written = std::rename(temporary.c_str(), path_.c_str()) == 0;
    if (!written) {
        unlink(temporary.c_str());
        // The outcomes stay in memory and are written while this server runs.
        std::fprintf(stderr, "job journal %s: cannot be written; %zu outcomes are kept in memory only\n", path_.c_str(),
                     entries_.size());
    }
}

int TOutcomeJournal::Add(const TPendingOutcome& outcome)
{
    std::lock_guard lock(mutex_);
    const int id = nextId_++;
    // Busy from the start: the caller is writing it itself, so TakeUnclaimed does not hand it to
    // another worker meanwhile.
    entries_.push_back({id, outcome, true});
    Save();
    return id;
}

void TOutcomeJournal::Remove(int id)
{
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [id](const Entry& e) { return e.Id == id; });
    Save();
}

std::vector<std::pair<int, TPendingOutcome>> TOutcomeJournal::TakeUnclaimed()
{
    std::lock_guard lock(mutex_);
    std::vector<std::pair<int, TPendingOutcome>> taken;
    for (Entry& e : entries_) {
        if (e.Busy) continue;
        // Marked under the lock, so a second caller gets none of these until Release or Remove.
        e.Busy = true;
        taken.emplace_back(e.Id, e.Outcome);
    }
    return taken;
}

void TOutcomeJournal::Release(const std::vector<int>& ids)
{
    std::lock_guard lock(mutex_);
    for (Entry& e : entries_)
        for (int id : ids)
            if (e.Id == id) e.Busy = false;
}

size_t TOutcomeJournal::Size() const
{
    std::lock_guard lock(mutex_);
    return entries_.size();
}

}  // namespace qvn
