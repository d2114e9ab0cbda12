// A language file, as it is found in the language folder, applied to a small
// form: every attribute becomes a property assignment on the form or the
// control of that name.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ScratchFolder.h"
#include "SmallForm.h"
#include "lang/LanguageController.h"
#include "platform/Exceptions.h"

using namespace qvn;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("QVN_ACP", "936", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string file =
        fuzz::WriteScratchFile("frmFuzz.Lng", std::string_view(reinterpret_cast<const char*>(data), size));
    TForm* form = fuzz::NewSmallForm();
    {
        TLanguageController controller(nullptr);
        controller.SetFileName(file);
        try {
            controller.SetActive(true);
            controller.ReadComponent(form);
        } catch (const Exception&) {
            // A file that is not well formed is refused with LanguageControllerError.
        }
    }
    fuzz::FreeSmallForm(form);
    return 0;
}
