// Start-up of the program form: the module it was loaded from, the login
// values of the host array, the environment (services, identity) and the
// connection to the application server.

#include <exception>

#include "form/BaseGene.h"
#include "platform/AsciiText.h"
#include "platform/Dispatch.h"
#include "platform/Format.h"
#include "platform/OsUtils.h"
#include "remote/SocketConnection.h"
#include "vcl/MaskEdit.h"

namespace qvn {
namespace {

// The extension with its dot; empty when the file name has none.
std::string ExtensionOf(const std::string& fileName)
{
    const std::string name = ExtractFileName(NormalisePathSeparators(fileName));
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

bool IsLibraryFile(const std::string& fileName)
{
    const std::string ext = ExtensionOf(fileName);
    return SameTextAscii(ext, ".so") || SameTextAscii(ext, ".dll");
}

// The program ID from the module's file name: "VKLB58C.so" gives "VKLB58"
// (the library is named after the program and one more character).
std::string ProgramIDOf(const std::string& fileName, bool library)
{
    const std::string name = ExtractFileName(NormalisePathSeparators(fileName));
    const int length = static_cast<int>(name.size());
    const int extLength = static_cast<int>(ExtensionOf(fileName).size());
    const int n = length - extLength - (library ? 1 : 2);
    return UpperCaseAscii(name.substr(0, static_cast<size_t>(n > 5 ? n : std::min(6, length))));
}

// An element of the host array as text; empty when it has none.
std::string LoginValue(const Variant& params, int index)
{
    try {
        return params[index].ToString();
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace

void TfrmBaseGene::SetModuleFileName(const std::string& fileName)
{
    moduleFileName_ = fileName;
    // A development aid: fixed login values, complete so that the form starts.
    if (!IsLibraryBuild())
        InitForm(VarArrayOf({Variant("ADMIN"), Variant("01"), Variant("QVNDB"), Variant(0), Variant(0)}));
}

bool TfrmBaseGene::IsLibraryBuild() const { return IsLibraryFile(moduleFileName_); }

bool TfrmBaseGene::InitForm(const Variant& params)
{
    // An explicit flag: a host array with an empty company must not start a second session.
    if (initialised_) return false;
    initialised_ = true;
    try {
        ResetForInit();
        const bool isArray = params.IsArray() && params.DimCount() == 1;
        const int low = isArray ? params.LowBound() : 0;
        const int high = isArray ? params.HighBound() : -1;
        hostWindow_ = 0;
        if (high - low >= 3) {
            try {
                hostWindow_ = static_cast<HWND>(params[low + 3].ToInt64());
            } catch (const std::exception&) {
                hostWindow_ = 0;
            }
        }
        if (high - low < 4) {
            ShowMessageString("E;000038");
            PostClose();
        }
        SetVisible(false);
        if (isArray) ReadLoginValues(params);
        InitEnvironment();
        if (!ModuleMatchesForm()) {
            ShowMessageString("E;000036");
            PostClose();
            // A form for another module must not report a successful start.
            return false;
        }
        if (!ConnectApplicationServer()) {
            ShowMessageString("E;000006");
            PostClose();
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        RecordFreeText(e.what());
        ShowStartRefusal();
        return false;
    }
}

void TfrmBaseGene::ShowStartRefusal()
{
    const std::string reason = history_.LastText();
    if (!reason.empty()) ShowDialog(reason, mtError, {mbOK});
}

void TfrmBaseGene::ResetForInit()
{
    sysParams_.Clear();
    pageEndControls_.clear();
    counterService_ = Variant();
    validatorService_ = Variant();
    f2Service_ = Variant();
    baseParamCount_ = 1;
    history_.Clear();
    edPrintDate->SetText("");
    autoRunPending_ = false;
}

void TfrmBaseGene::ReadLoginValues(const Variant& params)
{
    const int low = params.LowBound();
    userID_ = LoginValue(params, low);
    companyCode_ = LoginValue(params, low + 1);
    companyDB_ = LoginValue(params, low + 2);
}

bool TfrmBaseGene::ModuleMatchesForm() const
{
    const std::string& name = Name();
    if (name.size() < 6 || programID_.size() < 3) return false;
    return SameTextAscii(std::string_view(name).substr(3, 3), std::string_view(programID_).substr(0, 3));
}

bool TfrmBaseGene::ConnectApplicationServer()
{
    MainMidas->Close();
    if (!ConnectServer(MainMidas)) return false;
    ConfigureConnection(MainMidas);
    if (TrimText(MainMidas->ServerName()).empty()) return false;
    return CreateRemoteServer();
}

void TfrmBaseGene::InitEnvironment()
{
    InitComServices();
    ReadDateSettings();
    // Before the program declares its required fields and colours them.
    RecordColors(this);
    if (DispatchPtr manager = serverManager_.IsEmpty() || serverManager_.IsNull() ? nullptr : serverManager_.ToDispatch();
        manager != nullptr) {
        try {
            manager->Call("VersionType");
        } catch (const std::exception&) {
            // Asked for the server manager's sake; the answer is not used.
        }
        try {
            productID_ = manager->Call("ProductID").ToInt();
        } catch (const std::exception&) {
            productID_ = 3;
        }
    } else {
        productID_ = 3;
    }
    InitProgram();
    InitF2Window();
}

void TfrmBaseGene::ReadDateSettings()
{
    dateFormatKind_ = StrToIntDef(TrimText(GetSysParam("Sys001")), 1);
    const std::string sep = GetSysParam("Sys002");
    dateSeparator_ = sep.empty() ? std::string(1, formSettings_.DateSeparator) : sep.substr(0, 1);
    formSettings_.DateSeparator = dateSeparator_.front();
}

void TfrmBaseGene::InitProgram()
{
    // Built, not assigned from a literal: GCC 12 reports a false overlap (-Wrestrict) here.
    programType_ = std::string(1, 'R');
    headerCount_ = 9;
    optionFlags_ = 0;
    programID_ = ProgramIDOf(moduleFileName_, IsLibraryBuild());
    serverClassName_ = programID_ + "S.Class1";
    ReadProgramMaster();
    SetParamCount(0);
    SetDateFields("edPrintDate");
}

void TfrmBaseGene::ReadProgramMaster()
{
    programName_ = programID_;
    wantLog_ = false;
    Variant row;
    try {
        if (CheckMaster("ADMMB", "01", VarArrayOf({Variant(programID_)}), row, false) && row.IsArray() &&
            row.DimCount() == 1) {
            const int low = row.LowBound();
            const int count = row.HighBound() - low + 1;
            if (count >= 1) programName_ = row[low].ToString();
            if (count >= 8 && GetUICodePage() == "437") programName_ = row[low + 7].ToString();
            wantLog_ = count >= 5 && row[low + 4].ToString() == "Y";
        }
    } catch (const std::exception&) {
        programName_ = programID_;
        wantLog_ = false;
    }
    captionBase_ = programName_;
}

void TfrmBaseGene::SetParamCount(int ownCount) { paramCount_ = std::max(ownCount, 0) + baseParamCount_; }

}  // namespace qvn
