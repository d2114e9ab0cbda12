#pragma once
// Runs a form in a window: makes the Qt application when the process has
// none, puts the Qt dialog host in place for the time, shows the form and
// lets the person work on it until it is closed (hidden or freed). The
// dialog host the application had before comes back afterwards.

namespace qvn {
class TCustomForm;
}

namespace qvn::qt {

void RunFormInQt(TCustomForm& form);

}  // namespace qvn::qt
