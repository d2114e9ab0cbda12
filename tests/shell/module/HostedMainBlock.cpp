// The test module's main block: binds the hosted form as the program form class.

#include "host/DLLBTCtrller.h"
#include "host/MainBlock.h"
#include "shell/module/HostedForm.h"

namespace qvn {

void RunMainBlock() { frmBaseBatchClass = &test::THostedProgramForm::Create; }

}  // namespace qvn
