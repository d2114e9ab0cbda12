#include <gtest/gtest.h>

#include "dialogs/PortalDirectory.h"
#include "dialogs/PortalRequest.h"
#include "dialogs/PortalUser.h"
#include "dialogs/QVDialog.h"
#include "dialogs/WebService.h"
#include "dialogs/XmlHelpers.h"
#include "platform/Edition.h"

namespace qvn {

// These aliases would clash with the declarations: the build fails should the
// basic edition ever get the notification dialogs or their web-service call.
using TfrmQVDialog = void;
using TfrmPortalUser = void;
using EWebServiceError = void;
using PortalUser = void;
extern int InvokeWebService;
extern int FixXmlProlog;
extern int PortalUsersRequest;

static_assert(kBasicEdition, "this test program is built against the basic edition");

}  // namespace qvn
