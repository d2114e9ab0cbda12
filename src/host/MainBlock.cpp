#include "host/MainBlock.h"

namespace qvn {

// The job form is not part of the module yet, so frmBaseBatchClass stays
// unbound and InitForm answers with the internal error.
void RunMainBlock() {}

}  // namespace qvn
