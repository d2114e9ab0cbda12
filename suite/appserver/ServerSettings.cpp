/*
 * Answers a setting by name after trimming and upper-casing it, so " simplesql " finds SIMPLESQL;
 * any other name is refused through the call arguments.
 */
#include "ServerSettings.h"

#include "CallArguments.h"
#include "platform/AsciiText.h"
#include "platform/Exceptions.h"

namespace qvn {

Variant ServerSetting(const TCallArguments& a, const AnsiString& name, const Variant& params,
                      const std::string& connectionString, bool administrator)
{
    const AnsiString key = UpperCaseAscii(TrimText(name));
    if (key == "RESULTCONNECTSTRING") {
        // It may carry the database's password.
        if (!administrator) a.Refuse("the setting \"RESULTCONNECTSTRING\" is answered to administrators only");
        return Variant(connectionString);
    }
    if (key == "SIMPLESQL") {
        constexpr const char* shape = "[statement, column]";
        // Both elements must read as scalar text, and a conversion failure is refused naming the
        // expected shape. The answer is an empty array (bounds 0 to -1), and no statement is run.
        a.Element(params, 1, shape);
        try {
            ScalarText(a.Element(params, 0, shape));
            ScalarText(a.Element(params, 1, shape));
        } catch (const EVariantError&) {
            a.Refuse(std::string("expects ") + shape);
        }
        return VarArrayCreate(0, -1);
    }
    a.Refuse("there is no setting \"" + key + "\"");
}

}  // namespace qvn
