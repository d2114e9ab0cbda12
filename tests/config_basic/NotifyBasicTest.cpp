#include <gtest/gtest.h>

#include "dialogs/NotifyCF.h"
#include "dialogs/ReceiversXml.h"
#include "platform/Edition.h"

namespace qvn {

// These aliases would clash with the declarations: the build fails should the
// basic edition ever get the receivers dialog or its XML.
using TfrmNotify = void;
using Receiver = void;
extern int EditNotifyReceivers;
extern int WriteReceiversXml;

static_assert(kBasicEdition, "this test program is built against the basic edition");

}  // namespace qvn
