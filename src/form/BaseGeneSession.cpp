// The program form's session: the server manager's services, the connection
// to the application server and the remote server object, system parameters,
// master-data checks and the user's rights.

#include <exception>
#include <span>

#include "config/ZentorIni.h"
#include "form/BaseGene.h"
#include "platform/AsciiText.h"
#include "platform/CodePage.h"
#include "platform/Dispatch.h"
#include "platform/Exceptions.h"
#include "remote/SocketConnection.h"
#include "util/Fields.h"
#include "util/TextUtils.h"
#include "data/ClientDataSet.h"
#include "vcl/Field.h"

namespace qvn {
namespace {

DispatchPtr ObjectOf(const Variant& v) { return v.IsEmpty() || v.IsNull() ? nullptr : v.ToDispatch(); }

// A service of the server manager; Unassigned when there is no manager or the call fails.
Variant FetchService(const Variant& manager, std::string_view member)
{
    try {
        DispatchPtr object = ObjectOf(manager);
        return object != nullptr ? object->Call(member) : Variant();
    } catch (const std::exception&) {
        return Variant();
    }
}

// The built-in captions of the product-category schemes.
std::string CategoryCaption(std::string_view name, bool english)
{
    static constexpr const char* names[] = {"SYS007", "SYS008", "SYS009", "SYS010"};
    static constexpr const char* chinese[] = {"商品分类方式一", "商品分类方式二", "商品分类方式三", "商品分类方式四"};
    static constexpr const char* latin[] = {"Inv.Cate.1", "Inv.Cate.2", "Inv.Cate.3", "Inv.Cate.4"};
    for (size_t i = 0; i < 4; ++i)
        if (SameTextAscii(name, names[i])) return english ? latin[i] : chinese[i];
    return {};
}

// The character of the rights text at a 1-based position, "N" past its end.
bool RightGranted(const std::string& rights, size_t position)
{
    return rights.size() >= position && rights[position - 1] != 'N';
}

// An element of a server answer as text; one that is no text (Null, an array,
// an object) counts as empty.
std::string TextOrEmpty(const Variant& v) { return v.IsText() ? v.ToString() : std::string(); }
WideString WideTextOrEmpty(const Variant& v) { return v.IsText() ? v.ToWideString() : WideString(); }

}  // namespace

std::string TfrmBaseGene::ReceivedText(const Variant& value) const
{
    return QvConverter()->DataToUI(value).ToString();
}

bool TfrmBaseGene::ConnectServer(TSocketConnection* connection)
{
    try {
        connection->Close();
        const TZentorIniC ini;
        // What stopped the form earlier has been recorded and shown once already.
        if (!history_.Empty()) return false;
        const Variant& servers = ini.ServerList();
        if (servers.IsEmpty() || servers.IsNull() || !servers.IsArray()) return true;
        if (servers.DimCount() != 2) throw EVariantError("Variant or safe array index out of bounds");
        const int column = servers.LowBound(2);
        connection->SetAddress(servers(0, column).ToString());
        connection->SetObjectBroker(nullptr);
        connection->SetPort(servers(1, column).ToInt());
        return true;
    } catch (const std::exception& e) {
        RecordFreeText(e.what());
        return false;
    }
}

bool TfrmBaseGene::CreateRemoteServer()
{
    try {
        remoteServer_ = Variant();
        if (MainMidas->Connected()) MainMidas->Close();
        localServer_ = IsLoopbackAddress(MainMidas->Address());
        if (localServer_) {
            DispatchPtr server = CreateOleObject(MainMidas->ServerName());
            MainMidas->SetAppServer(Variant(server));
            remoteServer_ = Variant(server);
        } else {
            MainMidas->Open();
            if (MainMidas->Connected()) remoteServer_ = MainMidas->AppServer();
        }
        return true;
    } catch (const std::exception& e) {
        RecordFreeText(e.what());
        return false;
    }
}

void TfrmBaseGene::InitComServices()
{
    counterService_ = FetchService(serverManager_, "Com_Counter");
    // A counter service that cannot list the system parameters still serves settings.
    GetSysParam("");
    companyName_ = GetSysParam("QVN002");
    validatorService_ = FetchService(serverManager_, "Com_Validator");
}

void TfrmBaseGene::InitF2Window()
{
    if ((optionFlags_ & kWantsF2Service) != 0) f2Service_ = FetchService(serverManager_, "Com_F2Window");
}

std::string TfrmBaseGene::GetSysParam(std::string_view name)
{
    std::string value;
    if (name.empty()) {
        sysParams_.Clear();
        if (DispatchPtr counter = ObjectOf(counterService_); counter != nullptr) {
            try {
                Variant company(companyCode_);
                sysParams_.Load(counter->Invoke("GetSysInfo", CallKind::Method, std::span<Variant>(&company, 1)));
            } catch (const std::exception&) {
                sysParams_.Clear();
            }
        }
    } else {
        value = sysParams_.Get(name);
    }
    // Texts that arrive before the form is converted are converted here as well.
    if (!value.empty()) return ReceivedText(Variant(value));
    const std::string caption = CategoryCaption(name, GetUICodePage() == "437");
    return caption.empty() ? caption : QvConverter()->DesignToUI(Variant(caption)).ToString();
}

Variant TfrmBaseGene::GetServerSetting(const std::string& name, Variant& params)
{
    DispatchPtr counter = ObjectOf(counterService_);
    if (counter == nullptr) return Variant();
    try {
        Variant args[] = {Variant(UpperCaseAscii(name)), params, VarArrayOf({Variant(companyCode_), Variant(companyDB_)})};
        Variant result = counter->Invoke("GetCounter", CallKind::Method, args);
        params = args[1];
        return QvConverter()->DataToUI(result);
    } catch (const std::exception& e) {
        RecordFreeText(e.what());
        return Variant();
    }
}

bool TfrmBaseGene::CheckMaster(const std::string& table, const std::string& keyKind, const Variant& keys,
                               Variant& result, bool queryMode)
{
    try {
        return AskValidator(table, keyKind, keys, result, queryMode);
    } catch (const std::exception&) {
        return false;
    }
}

bool TfrmBaseGene::AskValidator(const std::string& table, const std::string& keyKind, const Variant& keys,
                                Variant& result, bool queryMode)
{
    const Variant dataKeys = QvConverter()->UIToData(keys);
    DispatchPtr validator = ObjectOf(validatorService_);
    if (validator == nullptr) throw Exception("No validator service");
    try {
        Variant edition(productID_);
        validator->Invoke("ProductID", CallKind::PropertyPut, std::span<Variant>(&edition, 1));
        Variant limit(WideToAnsi(dataLimit_));
        validator->Invoke("BaseLimited", CallKind::PropertyPut, std::span<Variant>(&limit, 1));
    } catch (const std::exception&) {
        // The validator works without them; the checks stay its own.
    }
    Variant args[] = {Variant(table), Variant(keyKind), Variant(companyDB_), dataKeys, result};
    const bool found = validator->Invoke(queryMode ? "QueryData" : "CheckValue", CallKind::Method, args).ToBool();
    result = QvConverter()->DataToUI(args[4]);
    return found;
}

bool TfrmBaseGene::ApplyPower(const Variant& answer)
{
    rightsFlag7_ = rightsFlag8_ = false;
    dataLimit_ = WideString();
    try {
        if (!answer.IsArray() || answer.DimCount() != 1 || answer.LowBound() > 1 || answer.HighBound() < 5)
            throw Exception("The rights answer of the application server is not readable");
        // A user without a data restriction has an empty one (no name, no items): the restriction is
        // only passed on to the services, which apply the user's own from the server's tables.
        std::string rest = TextOrEmpty(answer[1]), field, rights;
        for (int i = 1; i <= 4; ++i) CutField(rest, ",", i == 4 ? rights : field);
        rightsFlag7_ = RightGranted(rights, 7);
        rightsFlag8_ = RightGranted(rights, 8);
        dataLimit_ = PackVarArrayText(WideTextOrEmpty(answer[4]), answer[5]);
        AfterLoadPower();
        return true;
    } catch (const std::exception& e) {
        rightsFlag7_ = rightsFlag8_ = false;
        dataLimit_ = WideString();
        RecordFreeText(e.what());
        return false;
    }
}

void TfrmBaseGene::ConvertDataSetFields()
{
    const TCodeConverter* converter = QvConverter();
    for (int i = 0; i < ComponentCount(); ++i) {
        auto* dataSet = dynamic_cast<TClientDataSet*>(Components(i));
        if (dataSet == nullptr) continue;
        dataSet->DisableControls();
        for (int f = 0; f < dataSet->FieldCount(); ++f) {
            TField* field = dataSet->Fields(f);
            field->SetDisplayLabel(converter->DesignToUI(Variant(field->DisplayLabel())).ToString());
            const auto* typed = dynamic_cast<const TClientField*>(field);
            if (typed == nullptr || (typed->DataType() != ftString && typed->DataType() != ftMemo)) continue;
            if (!field->OnGetText)
                field->OnGetText = TFieldGetTextEvent::From([converter](TField* sender, std::string& text, bool) {
                    text = converter->DesignToUI(Variant(sender->AsString())).ToString();
                });
            if (!field->OnSetText)
                field->OnSetText = TFieldSetTextEvent::From([converter](TField* sender, const std::string& text) {
                    sender->SetAsString(converter->UIToDesign(Variant(text)).ToString());
                });
        }
        dataSet->EnableControls();
    }
}

}  // namespace qvn
