/*
 * Applies the elements of a language file to a tree of components. ReadComponent visits a
 * component and then, recursively, each component it owns. A form or data module reads the root
 * element, and any component whose name has an element reads that element. Each element is applied
 * by a reading object from TReaderFactory, between the before-load and after-load events. The
 * reading object passes each attribute to ApplyLangPath as a property path and value, and combo
 * boxes put back their selected index afterwards.
 */
#include "lang/LangReader.h"

#include "lang/LangPath.h"
#include "platform/AsciiText.h"
#include "platform/CodePage.h"
#include "vcl/Component.h"
#include "vcl/PropAccess.h"

namespace qvn {

bool InheritsFromClassNamed(const TObject* object, std::string_view className)
{
    if (object == nullptr) return false;
    // The walk starts at the object's own class, so its own class name matches too; the comparison
    // is exact and case-sensitive.
    for (const TClassInfo* c = &object->ClassInfo(); c != nullptr; c = c->Parent())
        if (c->Name() == className) return true;
    return false;
}

void TComponentRead::ReadAttribute(const Variant& key)
{
    XmlAttribute attribute;
    switch (key.Type()) {
    case VarType::Integer:
    case VarType::Int64: {
        // Index 2 steps past attributes 0 and 1 and takes the third. A negative index, or one past
        // the last attribute, finds nothing and reads nothing.
        int64_t index = key.ToInt64();
        for (XmlAttribute a = element_.FirstAttribute(); a && index >= 0; a = a.Next(), --index)
            if (index == 0) attribute = a;
        break;
    }
    case VarType::String:
        // A narrow string is taken as ANSI and converted to UTF-8 for the lookup; a wide string is
        // converted to UTF-8 directly.
        attribute = element_.Attribute(AnsiToWide(key.ToString()).Utf8());
        break;
    case VarType::OleStr:
        attribute = element_.Attribute(key.ToWideString().Utf8());
        break;
    default:
        return;
    }
    if (attribute) ApplyAttribute(attribute);
}

void TComponentRead::ReadAll()
{
    for (XmlAttribute a = element_.FirstAttribute(); a; a = a.Next()) ApplyAttribute(a);
}

void TComponentRead::ApplyAttribute(XmlAttribute attribute)
{
    ApplyLangPath(component_, attribute.Name(), WideToAnsi(attribute.Value()));
}

void TCustomComboBoxRead::ReadAll()
{
    // The index is saved before the attributes replace the item texts and written back afterwards.
    const int64_t selected = GetOrdPropByName(GetComponent(), "ItemIndex");
    TComponentRead::ReadAll();
    SetOrdPropByName(GetComponent(), "ItemIndex", selected);
}

std::unique_ptr<ILangRead> TReaderFactory::CreateReader(TComponent* component, XmlElement element)
{
    // The more specific data-aware class is tested first; anything that is not a combo box gets
    // the plain reader.
    if (InheritsFromClassNamed(component, "TwwDBCustomComboBox"))
        return std::make_unique<TwwDBCustomComboBoxRead>(component, element);
    if (InheritsFromClassNamed(component, "TCustomComboBox"))
        return std::make_unique<TCustomComboBoxRead>(component, element);
    return std::make_unique<TComponentRead>(component, element);
}

TLangReader::TLangReader(const XmlDocument* document, const std::vector<std::string>& excludeControls,
                         TLoadComponentEvent beforeLoad, TLoadComponentEvent afterLoad)
    : document_(document), exclude_(excludeControls), beforeLoad_(std::move(beforeLoad)), afterLoad_(std::move(afterLoad))
{
}

bool TLangReader::IsExcluded(const std::string& name) const
{
    // Names are compared trimmed and ASCII case-insensitive, so " Edit1" in the list excludes a
    // component named "edit1".
    const std::string trimmed = TrimText(name);
    for (const auto& e : exclude_)
        if (SameTextAscii(TrimText(e), trimmed)) return true;
    return false;
}

void TLangReader::ReadWith(TComponent* component, XmlElement element)
{
    // Both events fire once for each element read, around all of its attributes.
    beforeLoad_(component, element);
    TReaderFactory::CreateReader(component, element)->ReadAll();
    afterLoad_(component, element);
}

void TLangReader::ReadComponent(TComponent* component)
{
    if (component == nullptr || document_ == nullptr) return;
    const XmlElement root = document_->Root();
    // A form or data module takes the root element as its own and may then also read an element
    // named after it, so two elements can apply to it in turn.
    if ((InheritsFromClassNamed(component, "TCustomForm") || InheritsFromClassNamed(component, "TDataModule")) && root)
        ReadWith(component, root);
    const std::string& name = component->Name();
    if (!name.empty() && !IsExcluded(name)) {
        const XmlElement element = document_->FirstElementNamed(name);
        if (element) ReadWith(component, element);
    }
    // Components may be added while reading (list lines are not components); walk by index.
    for (int i = 0; i < component->ComponentCount(); ++i) ReadComponent(component->Components(i));
}

}  // namespace qvn
