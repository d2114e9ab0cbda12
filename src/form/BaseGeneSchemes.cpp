// Condition schemes: the scheme list of the left panel, and saving and
// restoring the values of the form's controls under a name on the server.

#include "controls/SelectPnl.h"
#include "data/ClientDataSet.h"
#include "form/BaseGene.h"
#include "form/SchemeValueLines.h"
#include "platform/AsciiText.h"
#include "platform/DateTime.h"
#include "platform/Dispatch.h"
#include "platform/Exceptions.h"
#include "platform/ScopeExit.h"
#include "util/DateText.h"
#include "vcl/ListView.h"
#include "vcl/Panel.h"
#include "vcl/Screen.h"
#include "vcl/Strings.h"

namespace qvn {
namespace {

// Names are counted in bytes of the data code page, as the server keeps them.
constexpr size_t kMaxSchemeNameBytes = 20;

// The field of the current record, Null and Empty as an empty text.
std::string FieldText(const TClientDataSet& data, std::string_view name)
{
    return data.FieldByName(name)->AsString();
}

}  // namespace

// Bundles the form's date settings for the scheme value lines. Rules is a raw pointer into
// schemeDateRules_, owned by the form.
TSchemeDates TfrmBaseGene::SchemeDates() const
{
    TSchemeDates dates;
    dates.Kind = dateFormatKind_;
    dates.Separator = dateSeparator_;
    dates.DateFields = dateFields_;
    dates.YearMonthFields = yearMonthFields_;
    dates.Rules = schemeDateRules_.get();
    return dates;
}

const std::string* TfrmBaseGene::StoredSchemeName(const TListItem* item) const
{
    // An item's Data points at its scheme name held in schemeNames_; a null item gives null.
    return item == nullptr ? nullptr : static_cast<const std::string*>(item->Data());
}

void TfrmBaseGene::ShowSchemeError(const std::string& text) { ShowMessageDlg(text, mtError, {mbOK}); }

void TfrmBaseGene::CallSchemeServer(std::string_view member, std::span<Variant> args)
{
    const DispatchPtr server = remoteServer_.ToDispatch();
    if (server == nullptr) throw Exception("No application server");
    // The server answers with an empty text on success; any other text is turned into an
    // exception, which the callers show as an error.
    const std::string answer = ReceivedText(server->Invoke(member, CallKind::Method, args));
    if (!answer.empty()) throw Exception(answer);
}

Variant TfrmBaseGene::SchemeKey(const std::string& storedName) const
{
    // The key order is name, user, program. DeleteConTable and ChangeConName both use it.
    return VarArrayOf({Variant(storedName), Variant(userID_), Variant(programID_)});
}

// ---- The list ---------------------------------------------------------------------------

void TfrmBaseGene::SetupSchemeColumns()
{
    TListColumns* columns = lstCondition->Columns();
    columns->Clear();
    TListColumn* name = columns->Add();
    name->SetCaption(LangMsg(kLangClass, "sProjectName", "方案名称"));
    name->SetAlignment(taRightJustify);
    name->SetWidth(ColumnHeaderWidth);
    TListColumn* created = columns->Add();
    created->SetCaption(LangMsg(kLangClass, "sCreateTime", "创建时间"));
    created->SetAlignment(taLeftJustify);
    created->SetWidth(ColumnHeaderWidth);
}

bool TfrmBaseGene::RefreshConditionList()
{
    // Without a dispatch server the list is left as it is and the call reports failure.
    if (remoteServer_.Type() != VarType::Dispatch || remoteServer_.ToDispatch() == nullptr) return false;
    const TViewStyle style = lstCondition->ViewStyle();
    // The list comes back as the user left it, however the loading ends.
    const ScopeExit restore([this, style] {
        lstCondition->SetViewStyle(style);
        lstCondition->EndUpdate();
        Screen->SetCursor(crDefault);
    });
    lstCondition->BeginUpdate();
    Screen->SetCursor(crHourGlass);
    try {
        lstCondition->SetViewStyle(vsList);
        // The items are cleared before schemeNames_ is freed, so no item is left pointing at a
        // freed name.
        lstCondition->Items()->Clear();
        schemeNames_.clear();
        Variant selection = VarArrayOf({Variant(userID_), Variant(programID_)});
        // The server prepares the user's schemes for this program; reopening the dataset then
        // fetches them.
        CallSchemeServer("LoadTable", std::span<Variant>(&selection, 1));
        ClientDataSet1->Close();
        ClientDataSet1->Open();
        FillSchemeList();
        return true;
    } catch (const std::exception& e) {
        ShowSchemeError(e.what());
        return false;
    }
}

void TfrmBaseGene::FillSchemeList()
{
    for (ClientDataSet1->First(); !ClientDataSet1->Eof(); ClientDataSet1->Next()) {
        // The name is kept as stored, in the data code page, for use as a key; only the caption
        // goes through ReceivedText.
        auto stored = std::make_unique<std::string>(FieldText(*ClientDataSet1, "NCONDITION"));
        const TDateTime created = Ymd8ToDate(FieldText(*ClientDataSet1, "CREATE_DATE"));
        TListItem* item = lstCondition->Items()->Add();
        item->SetCaption(ReceivedText(Variant(*stored)));
        item->SetImageIndex(0);
        // A creation date that converts to zero is shown blank.
        item->SubItems()->Add(created.Value == 0.0 ? std::string()
                                                   : FormatDateTime(formSettings_.ShortDateFormat, created, formSettings_));
        // The pointer stays valid after the move, because the vector takes the unique_ptr and not
        // the string itself.
        item->SetData(stored.get());
        schemeNames_.push_back(std::move(stored));
    }
}

void TfrmBaseGene::lstConditionKeyDown(TObject*, Word&, TShiftState) {}

// ---- Save ---------------------------------------------------------------------------------

bool TfrmBaseGene::SchemeSaveReady()
{
    // Moving the focus to the condition panel fires the current control's OnExit, so its date
    // checks run and can set checkFailed_.
    if (pnlCondition->CanFocus()) pnlCondition->SetFocus();
    return !checkFailed_;
}

void TfrmBaseGene::btnInsertClick(TObject*) { SchemeSaveReady(); }

std::string TfrmBaseGene::SchemeNameFault(const std::string& name) const
{
    // A name of only spaces is rejected. The length is counted after UIToData, so a name of 20
    // bytes passes and 21 bytes is refused.
    if (TrimView(name).empty()) return LangMsg(kLangClass, "sProjNameEmpty", "方案名不可空白!");
    if (QvConverter()->UIToData(Variant(name)).ToString().size() > kMaxSchemeNameBytes)
        return LangMsg(kLangClass, "sProjNameError", "方案名长度不可大于20!");
    return {};
}

bool TfrmBaseGene::SaveCondition(const std::string& props, const std::string& name, bool overwrite)
{
    if (const std::string fault = SchemeNameFault(name); !fault.empty()) {
        ShowSchemeError(fault);
        return false;
    }
    try {
        const TSchemeDates dates = SchemeDates();
        std::string values;
        // Every entry adds one line, and an invalid entry adds an empty one, so the lines stay in
        // step with the entries LoadCondition reads.
        for (const TSchemeEntry& entry : SchemeEntries(props)) {
            if (entry.Valid) values += SchemeValueLine(FindComponent(entry.Component), entry.Property, dates);
            values += "\r\n";
        }
        const TCodeConverter* converter = QvConverter();
        // Field order sent to InsertConTable: name, user, today's date, program, property list,
        // values, overwrite flag.
        Variant record = VarArrayOf({converter->UIToData(Variant(name)), Variant(userID_),
                                     Variant(FormatDateText(1, "", Today())), Variant(programID_), Variant(props),
                                     converter->UIToData(Variant(std::move(values))), Variant(overwrite)});
        CallSchemeServer("InsertConTable", std::span<Variant>(&record, 1));
        return true;
    } catch (const std::exception& e) {
        ShowSchemeError(e.what());
        return false;
    }
}

bool TfrmBaseGene::SchemeNameExists(const std::string& name)
{
    try {
        Variant result;
        // If the check throws, the error goes into the history and the name is treated as not
        // existing.
        return AskValidator("GENES", "01", VarArrayOf({Variant(name), Variant(userID_), Variant(programID_)}), result,
                            false);
    } catch (const std::exception& e) {
        RecordFreeText(e.what());
        return false;
    }
}

// ---- Open ---------------------------------------------------------------------------------

void TfrmBaseGene::btnOpenClick(TObject*)
{
    const std::string* stored = StoredSchemeName(lstCondition->Selected());
    if (stored == nullptr) return;
    try {
        // The scheme is looked up by the same name, user and program key; if it is not found,
        // nothing happens.
        if (!ClientDataSet1->Active() || !ClientDataSet1->FindKey({Variant(*stored), Variant(userID_), Variant(programID_)}))
            return;
        const std::string props = FieldText(*ClientDataSet1, "SCONDITION");
        const std::string values = ReceivedText(ClientDataSet1->FieldByName("VCONDITION")->AsString());
        bool loaded = false;
        {
            // The cursor is reset when the block ends, even if LoadCondition throws.
            const ScopeExit cursor([] { Screen->SetCursor(crDefault); });
            Screen->SetCursor(crHourGlass);
            loaded = LoadCondition(props, values);
        }
        // A failed restore shows message R;200235, and AfterLoadCondition still runs.
        if (!loaded) ShowMessageCode("R", "200235", {});
        AfterLoadCondition();
    } catch (const std::exception& e) {
        ShowSchemeError(e.what());
    }
}

bool TfrmBaseGene::LoadCondition(const std::string& props, const std::string& values)
{
    TSchemeLineReader lines(values);
    std::string line;
    for (const TSchemeEntry& entry : SchemeEntries(props)) {
        // Every entry takes its line, so a skipped one never shifts the rest; an entry past the
        // last line takes an empty one.
        if (!lines.Next(line)) line.clear();
        if (!entry.Valid) continue;
        // The first value that cannot be applied ends the restore: what follows stays as it was.
        if (!ApplySchemeEntry(entry.Component, entry.Property, line)) return false;
    }
    return true;
}

bool TfrmBaseGene::ApplySchemeEntry(const std::string& name, const std::string& property, const std::string& line)
{
    TComponent* component = FindComponent(name);
    // A control that no longer exists is skipped and does not stop the restore.
    if (component == nullptr) return true;
    try {
        Variant value(line);
        BeforeSetValue(component, value);
        const TLineApplied applied = ApplySchemeValueLine(component, property, value.ToString(), SchemeDates());
        // AfterSetValue runs only when the line set a value, and it receives the value as
        // BeforeSetValue left it.
        if (applied == TLineApplied::Value) AfterSetValue(component, value);
        return true;
    } catch (const std::exception& e) {
        // The error is recorded in the history with the component and property, and ends the
        // restore.
        RecordFreeText(name + "." + property + ": " + e.what());
        return false;
    }
}

// ---- Delete -------------------------------------------------------------------------------

void TfrmBaseGene::btnDeleteClick(TObject*)
{
    TListItem* item = lstCondition->Selected();
    const std::string* stored = StoredSchemeName(item);
    if (stored == nullptr) return;
    const std::string question = LangMsg(kLangClass, "sDeleteProj", "确实要删除此方案吗？") + item->Caption();
    // Anything but Yes leaves the scheme on the server.
    if (ShowMessageDlg(question, mtConfirmation, {mbYes, mbNo}) != mrYes) return;
    try {
        Variant key = SchemeKey(*stored);
        CallSchemeServer("DeleteConTable", std::span<Variant>(&key, 1));
    } catch (const std::exception& e) {
        ShowSchemeError(e.what());
        return;
    }
    // The list is reloaded after a delete, which also frees the old stored names.
    RefreshConditionList();
}

// ---- Rename -------------------------------------------------------------------------------

void TfrmBaseGene::lstConditionEdited(TObject*, TListItem* item, AnsiString& s)
{
    const std::string* stored = StoredSchemeName(item);
    // An unchanged caption, or an item without a stored name, is accepted as it is.
    if (stored == nullptr || s == item->Caption()) return;
    std::string fault = SchemeNameFault(s);
    for (int i = 0; fault.empty() && i < lstCondition->Items()->Count(); ++i) {
        const TListItem* other = lstCondition->Items()->Item(i);
        // Duplicates are found by comparing captions, the displayed names, with every other item.
        if (other != item && other->Caption() == s) fault = LangMsg(kLangClass, "sProjNameExist", "此方案名称已经存在！");
    }
    if (!fault.empty()) ShowSchemeError(fault);
    // On any rejection the edit text is set back to the old caption.
    if (!fault.empty() || !RenameScheme(item, s)) s = item->Caption();
}

bool TfrmBaseGene::RenameScheme(TListItem* item, const std::string& newName)
{
    auto* stored = static_cast<std::string*>(item->Data());
    // The new name is converted to the data code page before use, so the server key and the stored
    // copy match what FillSchemeList keeps.
    const std::string dataName = QvConverter()->UIToData(Variant(newName)).ToString();
    try {
        Variant names[] = {SchemeKey(*stored), SchemeKey(dataName)};
        CallSchemeServer("ChangeConName", names);
    } catch (const std::exception& e) {
        ShowSchemeError(LangMsg(kLangClass, "sFailedRename", "更改方案名失败!") + "\r\n" + e.what());
        return false;
    }
    // The server has the new name; the local copy follows without a reload.
    try {
        if (ClientDataSet1->Active() && ClientDataSet1->FindKey({Variant(*stored), Variant(userID_), Variant(programID_)})) {
            ClientDataSet1->Edit();
            ClientDataSet1->FieldByName("NCONDITION")->SetAsString(dataName);
            ClientDataSet1->Post();
        }
    } catch (const std::exception& e) {
        // A failure to update the local dataset is only recorded: the server already holds the new
        // name.
        RecordFreeText(e.what());
    }
    *stored = dataName;
    return true;
}

}  // namespace qvn
