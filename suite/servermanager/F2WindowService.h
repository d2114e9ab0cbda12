#pragma once
// Com_F2Window: the pickers behind F2. F2GetData shows the rows of a master
// table (the application server's lookup) in a lookup window, with the
// user's data restriction applied; ShowInputDay shows the date picker;
// GetPhrase answers "" (the suite keeps no phrases).

#include <memory>
#include <string>

#include "ServiceObject.h"
#include "vcl/Messages.h"

namespace qvn {

class TF2WindowService : public TServiceObject {
public:
    // codePage: the manager's language ("437" English), read at each lookup.
    TF2WindowService(std::shared_ptr<TServerLink> link, std::shared_ptr<const std::string> codePage)
        : TServiceObject(std::move(link)), codePage_(std::move(codePage))
    {
    }
    Variant Invoke(std::string_view member, CallKind kind, std::span<Variant> args) override;

private:
    Variant F2GetData(std::span<Variant> args);
    Variant ShowInputDay(std::span<Variant> args);

    std::shared_ptr<const std::string> codePage_;
};

// The parts of a lookup request the window needs; EOleError when the
// request is not an array of the 19 elements the forms send.
struct TLookupRequest {
    AnsiString Table;
    AnsiString KeyKind;
    bool Multi = false;
    AnsiString CurrentText;
    AnsiString CompanyDB;
    AnsiString DataLimit;
    HWND Owner = 0;  // the asking form's window
};
TLookupRequest ReadLookupRequest(const Variant& request);

}  // namespace qvn
