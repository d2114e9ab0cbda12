/*
 * A component that opens a language XML file and gives out a reader that applies it to components.
 * It is active only while a loaded document has a root element. Activation asked for while the
 * component is still being streamed is held back until Loaded. Opening and closing each fire
 * before and after events. Changing the file name closes the document, so the next activation
 * reads the new file. TQvLangController derives the file name from its package name and design
 * type.
 */
#include "lang/LanguageController.h"

#include "lang/LanguageFolder.h"
#include "lang/XmlFile.h"
#include "platform/Format.h"
#include "vcl/PropTable.h"

namespace qvn {

QVN_DEFINE_CLASS_INFO(TLanguageController, TComponent)

QVN_DEFINE_CLASS_INFO(TQvLangController, TLanguageController, [](TPropTable& t) {
    // Each entry publishes a member under the given name and type for property streaming.
    AddBoolProp<TLanguageController, &TLanguageController::Active, &TLanguageController::SetActive>(t, "Active");
    AddEventProp<TLanguageController, &TLanguageController::AfterClose>(t, "AfterClose", "TNotifyEvent");
    AddEventProp<TLanguageController, &TLanguageController::AfterOpen>(t, "AfterOpen", "TNotifyEvent");
    AddEventProp<TLanguageController, &TLanguageController::BeforeClose>(t, "BeforeClose", "TNotifyEvent");
    AddEventProp<TLanguageController, &TLanguageController::BeforeOpen>(t, "BeforeOpen", "TNotifyEvent");
    AddEventProp<TLanguageController, &TLanguageController::AfterLoadComponent>(t, "AfterLoadComponent",
                                                                               "TLoadComponentEvent");
    AddEventProp<TLanguageController, &TLanguageController::BeforeLoadComponent>(t, "BeforeLoadComponent",
                                                                                "TLoadComponentEvent");
    AddObjectProp<TLanguageController, &TLanguageController::ExcludeControls>(t, "ExcludeControls", "TStrings");
    AddStrProp<TQvLangController, &TQvLangController::LangPackageName, &TQvLangController::SetLangPackageName>(
        t, "LangPackageName");
    AddEnumProp<TQvLangController, &TQvLangController::DesignType, &TQvLangController::SetDesignType>(
        t, "DesignType", "TDesignType", {"dtClient", "dtServer"});
})

TLanguageController::TLanguageController(TComponent* owner)
    : TComponent(owner), exclude_(std::make_unique<TStringList>())
{
}

TLanguageController::~TLanguageController() = default;

// A document that loaded but has no root element counts as inactive.
bool TLanguageController::Active() const { return document_ && document_->Root(); }

std::vector<std::string> TLanguageController::ExcludedNames() const
{
    std::vector<std::string> names;
    for (int i = 0; i < exclude_->Count(); ++i) names.push_back(exclude_->Get(i));
    return names;
}

void TLanguageController::SetActive(bool value)
{
    // During streaming the request is only stored; Loaded applies it after all properties, the
    // file name included, have been set.
    if (HasState(csLoading)) {
        requestedActive_ = value;
        return;
    }
    // Nothing happens when the state already matches, so no open or close events fire.
    if (value == Active()) return;
    if (value)
        Open();
    else {
        DoBeforeClose();
        CloseDocument();
        DoAfterClose();
    }
}

void TLanguageController::Open()
{
    DoBeforeOpen();
    CloseDocument();
    // An empty name is refused before any load is tried.
    if (fileName_.empty()) throw LanguageControllerError(Format("Cannot Find File %s!", {fileName_}));
    auto doc = std::make_unique<XmlDocument>();
    const XmlLoadResult r = LoadXmlFile(fileName_, *doc);
    // The old document was already closed above, so a failed load leaves the controller inactive.
    if (!r.Ok) throw LanguageControllerError(r.Reason);
    document_ = std::move(doc);
    // The reader is built only after a load succeeds, and its events are routed to this
    // controller's own handlers.
    reader_ = std::make_unique<TLangReader>(
        document_.get(), ExcludedNames(),
        TLoadComponentEvent::From([this](TComponent* c, XmlElement e) { DoBeforeLoadComponent(c, e); }),
        TLoadComponentEvent::From([this](TComponent* c, XmlElement e) { DoAfterLoadComponent(c, e); }));
    DoAfterOpen();
}

void TLanguageController::CloseDocument()
{
    // The reader goes first, since it holds a raw pointer to the document.
    reader_.reset();
    document_.reset();
}

void TLanguageController::SetFileName(const std::string& name)
{
    if (name == fileName_) return;
    fileName_ = name;
    // Any new file name deactivates the controller; opening again takes a later SetActive(true).
    SetActive(false);
}

void TLanguageController::SetExcludeControls(const TStrings* names)
{
    exclude_->Clear();
    if (names != nullptr) exclude_->Assign(*names);
    // An open reader gets the new list at once; otherwise the next Open copies it.
    if (reader_) reader_->SetExcludeControls(ExcludedNames());
}

TLangReader& TLanguageController::Reader()
{
    // Throws instead of handing out a reader for a closed or rootless document.
    if (!Active() || !reader_) throw LanguageControllerError("No active LanguageController!");
    return *reader_;
}

void TLanguageController::Loaded()
{
    TComponent::Loaded();
    // Only a stored true is acted on, after the base class has finished loading.
    if (requestedActive_) SetActive(true);
}

void TQvLangController::SetLangPackageName(const std::string& name)
{
    if (name == packageName_) return;
    packageName_ = name;
    // Every change of package name sets a new file name, which also closes any open document.
    SetFileName(LanguageFileName(designType_, name));
}

}  // namespace qvn
