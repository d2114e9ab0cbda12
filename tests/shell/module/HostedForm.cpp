/*
 * Implements the test module's form and its program-form wrapper. Create makes an unowned form and
 * a wrapper owned by that form. InitForm reads the user and company, hides the form and shows a
 * greeting naming the edition and whether a translator could be built. Closing always ends with
 * exit code 2 and the free action, and Destroying raises the flag the wrapper reports as
 * IsDestroying.
 */
#include "shell/module/HostedForm.h"

#include <filesystem>

#include "lang/Translator.h"
#include "platform/Edition.h"
#include "platform/Exceptions.h"
#include "vcl/MessageDialog.h"

namespace qvn::test {
namespace {

// The language library is loaded by name: the module finds it beside itself.
const char* LanguageLibraryState()
{
    // Building a translator is the probe; it is discarded at once, and any Exception from its
    // constructor is reported as no library.
    try {
        TTranslator translator;
        return "language library loaded";
    } catch (const Exception&) {
        return "no language library";
    }
}

}  // namespace

QVN_DEFINE_CLASS_INFO(THostedForm, TForm)
QVN_DEFINE_CLASS_INFO(THostedProgramForm, TComponent)

THostedForm::THostedForm(TComponent* owner) : TForm(owner)
{
    SetName("frmHosted");
}

void THostedForm::Destroying()
{
    going_ = true;
    TForm::Destroying();
}

void THostedForm::DoClose(TCloseAction& action)
{
    // The base runs first, so whatever action it or an OnClose handler chose is overridden to
    // free.
    TForm::DoClose(action);
    exitCode = 2;
    action = caFree;
}

IProgramForm* THostedProgramForm::Create()
{
    THostedForm* form = NewForm<THostedForm>(nullptr);
    // The wrapper's constructor passes the form as owner, so freeing the form frees the wrapper
    // too.
    return new THostedProgramForm(form);
}

bool THostedProgramForm::InitForm(const Variant& params)
{
    // At least two elements are needed: with bounds 0..1, element 0 becomes the user ID and
    // element 1 the company code; otherwise both stay as they were.
    if (params.IsArray() && params.DimCount() == 1 && params.HighBound() - params.LowBound() >= 1) {
        userID_ = params[params.LowBound()].ToString();
        companyCode_ = params[params.LowBound() + 1].ToString();
    }
    form_->SetVisible(false);
    MessageDlg(std::string(kBasicEdition ? "basic" : "full") + " edition: welcome, " + userID_ + " (" + LanguageLibraryState() + ")",
               mtInformation, {mbOK});
    return true;
}

AnsiString THostedProgramForm::ProgramID() const
{
    // The file stem in ASCII upper case, e.g. "libqv.so" gives "LIBQV"; other characters are kept
    // as they are.
    std::string id = std::filesystem::path(moduleFileName_).stem().string();
    for (char& c : id)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return id;
}

}  // namespace qvn::test
