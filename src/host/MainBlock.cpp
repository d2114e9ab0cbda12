/*
 * Binds the batch form class pointer to the adapter factory for TfrmVKLB58.
 */
#include "host/MainBlock.h"

#include "host/DLLBTCtrller.h"
#include "host/ProgramFormAdapter.h"
#include "job/VKLB58CF.h"

namespace qvn {

void RunMainBlock() { frmBaseBatchClass = &TProgramFormAdapter::Create<TfrmVKLB58>; }

}  // namespace qvn
