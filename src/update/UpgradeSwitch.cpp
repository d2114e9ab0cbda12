/*
 * Reads the switch read-only on each call; trimming means " 1 " allows upgrades while "01" or
 * "true" do not.
 */
#include "update/UpgradeSwitch.h"

#include "platform/AsciiText.h"
#include "platform/Registry.h"
#include "update/UpdateLog.h"

namespace qvn {

bool IsUpgradeAllowed()
{
    TRegistry registry;
    if (!registry.OpenKeyReadOnly(kUpgraderRegistryKey)) {
        WriteUpdateAlert("Read Upgrader Registry Error: No UPGRADER_REGISTRY_PATH");
        return false;
    }
    return TrimText(registry.ReadString("GoAhead")) == "1";
}

}  // namespace qvn
