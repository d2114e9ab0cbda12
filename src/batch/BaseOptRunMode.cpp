// Run modes and the required-field list of the options form. The list holds
// two kinds of requirement: the job's own pages' (set by the job form) and the
// framework pages' (the run time, the periodic page). Each side replaces only
// its own kind.

#include <vector>

#include "batch/BaseOpt.h"
#include "controls/QvRadioButton.h"
#include "platform/AsciiText.h"
#include "platform/ScopeExit.h"
#include "vcl/PageControl.h"
#include "vcl/Panel.h"
#include "vcl/SpeedButton.h"

namespace qvn {
namespace {

// The non-empty texts joined with ",".
std::string JoinRequired(std::initializer_list<const std::string*> parts)
{
    std::string joined;
    for (const std::string* part : parts) {
        if (part->empty()) continue;
        if (!joined.empty()) joined += ',';
        joined += *part;
    }
    return joined;
}

struct Requirement {
    std::string name;
    std::string qualifier;  // what follows the name's ";": the flag, and the part of a panel
};

std::vector<Requirement> Requirements(const std::string& list)
{
    std::vector<Requirement> entries;
    size_t start = 0;
    while (start <= list.size()) {
        const size_t comma = std::min(list.find(',', start), list.size());
        const std::string entry = list.substr(start, comma - start);
        const size_t semi = entry.find(';');
        Requirement r{TrimText(entry.substr(0, semi)), {}};
        // The whole qualifier: a panel required in one part only must not become required in all.
        if (semi != std::string::npos) r.qualifier = TrimText(entry.substr(semi + 1));
        if (!r.name.empty()) entries.push_back(std::move(r));
        start = comma + 1;
    }
    return entries;
}

bool HasEntry(const std::vector<Requirement>& entries, const std::string& name)
{
    for (const Requirement& r : entries)
        if (r.name == name) return true;
    return false;
}

// The page a control lies on: the control just below a page control or the form.
TWinControl* PageOf(TWinControl* control, const TWinControl* form)
{
    TWinControl* page = control;
    for (TWinControl* parent = control->Parent(); parent != nullptr && parent != form; parent = parent->Parent()) {
        if (dynamic_cast<TPageControl*>(parent) != nullptr) break;
        page = parent;
    }
    return page;
}

}  // namespace

int TfrmBaseOpt::RunMode() const
{
    if (rdoQueue->Checked()) return 0;
    if (rdoRealTime->Checked()) return 1;
    return 2;
}

bool TfrmBaseOpt::PeriodicMode() const { return btnPeriod->Down(); }

std::string TfrmBaseOpt::RunRequirements() const
{
    // A hidden periodic page's editors must not refuse a plain submission.
    if (!PeriodicMode()) return runTimeRequired_;
    return JoinRequired({&cycleRequired_, &rangeRequired_, &runTimeRequired_});
}

void TfrmBaseOpt::SetFrameworkRequired(const std::string& list)
{
    settingRequired_ = true;
    const ScopeExit reset([this] { settingRequired_ = false; });
    SetRequiredFields(list);
}

void TfrmBaseOpt::rdoQueueClick(TObject*)
{
    pnlTime->SetEnabled(false);
    runTimeRequired_.clear();
    SetFrameworkRequired(RunRequirements());
}

void TfrmBaseOpt::rdoExceptTimeClick(TObject*)
{
    pnlTime->SetEnabled(true);
    runTimeRequired_ = "edDate";
    SetFrameworkRequired(RunRequirements());
}

void TfrmBaseOpt::SetRequiredFields(const std::string& list)
{
    std::vector<Requirement> kept;
    std::string collection;
    for (const Requirement& entry : Requirements(RequiredFields())) {
        if (HasEntry(kept, entry.name)) continue;
        auto* control = dynamic_cast<TWinControl*>(FindComponent(entry.name));
        if (control == nullptr) continue;
        const TWinControl* page = PageOf(control, this);
        const bool frameworkPage = page == tsOption2 || page == tsPeriodOption;
        if (settingRequired_ == frameworkPage) continue;
        kept.push_back(entry);
        collection += ',' + entry.name;
        if (settingRequired_ && !entry.qualifier.empty()) collection += ';' + entry.qualifier;
    }
    std::string merged = TrimText(list);
    if (merged.empty() && !collection.empty()) collection.erase(0, 1);
    TfrmBaseGene::SetRequiredFields(merged + collection);
}

}  // namespace qvn
