// The periodic operations of the options form while its periodic page has no
// controls: periodic mode adds nothing to the job, and its first run is the
// submission time.

#include "batch/BaseOpt.h"

namespace qvn {

void TfrmBaseOpt::BuildPeriodPage() {}

void TfrmBaseOpt::PreparePeriodPage()
{
    ruleEditing_ = false;
    firstPeriodOpen_ = false;
}

void TfrmBaseOpt::BuildCyclePattern() {}

void TfrmBaseOpt::StoreDateRule() {}

bool TfrmBaseOpt::PeriodicRunStart(TDateTime& start)
{
    start = Now();
    return true;
}

bool TfrmBaseOpt::AppendPeriodParams() { return true; }

void TfrmBaseOpt::btnPeriodClick(TObject*) {}

}  // namespace qvn
