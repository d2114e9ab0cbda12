/*
 * Builds the selection panel: a group box holding a type check box and two frameless panels. One
 * panel holds the begin and end labels, mask edits and lookup buttons for a range; the other holds
 * lookup, delete and clear buttons above a TOrinListView of discrete rows. The property table
 * publishes settings and events that the setters pass on to the parts, some of them calling
 * Relayout. The owned word and hint lists drive labels, layout and part hints through their change
 * events, which the destructor unhooks.
 */
#include "controls/SelectPnl.h"

#include "controls/GSpeedButton.h"
#include "platform/ScopeExit.h"
#include "vcl/PropTable.h"

namespace qvn {
namespace {

// Width and height that SetUpButton gives each glyph button.
constexpr int kButtonSize = 23;
constexpr int kEditHeight = 24;
constexpr int kDeleteGlyph = 47;
constexpr int kClearGlyph = 4;

// One default hint per part, in the order ApplyChildHints assigns them: type check, begin edit and
// button, end edit and button, list, list button, delete button, clear button.
const char* const kDefaultHints[TSelectPanel::kHintSlots] = {
    "用户自定输入方式",     "区间选择-起始信息", "区间选择-起始信息开窗", "区间选择-截止信息", "区间选择-截止信息开窗",
    "多选-己选择的信息", "多选-信息开窗",     "多选-删除一笔信息",     "多选-删除己选信息",
};

template <typename C, auto Member>
void AddEvent(TPropTable& t, const char* name, const char* type)
{
    AddEventProp<C, Member>(t, name, type);
}

void SetUpButton(TGSpeedButton* button, int glyph, int numGlyphs)
{
    button->SetFlat(true);
    button->SetGlyphIndex(glyph);
    // Keeps the button's position and changes only its size.
    button->SetBounds(button->Left(), button->Top(), kButtonSize, kButtonSize);
    button->SetNumGlyphs(numGlyphs);
}

void ClearPanelFrame(TPanel* panel)
{
    panel->SetAlign(alNone);
    panel->SetBevelInner(bvNone);
    panel->SetBevelOuter(bvNone);
    panel->SetCaption(" ");
}

}  // namespace

// Published names with their getter and setter pairs; enum properties carry their value-name lists
// and events carry their type names.
QVN_DEFINE_CLASS_INFO(TSelectPanel, TGroupBox, [](TPropTable& t) {
    using P = TSelectPanel;
    AddBoolProp<P, &P::AutoChangeDateSite, &P::SetAutoChangeDateSite>(t, "AutoChangeDateSite");
    AddObjectProp<P, &P::BeginWords, &P::SetBeginWords>(t, "BeginWords", "TStrings");
    AddBoolProp<P, &P::ColumnsAutoSize, &P::SetColumnsAutoSize>(t, "ColumnsAutoSize");
    AddBoolProp<P, &P::CanOpenWin, &P::SetCanOpenWin>(t, "CanOpenWin");
    AddEnumProp<P, &P::CheckDuplicate, &P::SetCheckDuplicate>(t, "CheckDuplicate", "TCheckDuplicate", CheckDuplicateNames());
    AddObjectProp<P, &P::ChildHints, &P::SetChildHints>(t, "ChildHints", "TStrings");
    AddObjectProp<P, &P::ColumnCaptions, &P::SetColumnCaptions>(t, "ColumnCaptions", "TStrings");
    AddObjectProp<P, &P::Columns, &P::SetColumns>(t, "Columns", "TListColumns");
    AddEnumProp<P, &P::DateType, &P::SetDateType>(t, "DateType", "TDateType", DateTypeNames());
    AddStrProp<P, &P::DateSign, &P::SetDateSign>(t, "DateSign");
    AddStrProp<P, &P::Discard, &P::SetDiscard>(t, "Discard");
    AddStrProp<P, &P::EditMask, &P::SetEditMask>(t, "EditMask");
    AddObjectProp<P, &P::FinalWords, &P::SetFinalWords>(t, "FinalWords", "TStrings");
    AddIntProp<P, &P::GlyphIndex, &P::SetGlyphIndex>(t, "GlyphIndex");
    AddStrProp<P, &P::HintWord, &P::SetHintWord>(t, "HintWord");
    AddBoolProp<P, &P::HideSelection, &P::SetHideSelection>(t, "HideSelection");
    AddObjectProp<P, &P::Items, &P::SetItems>(t, "Items", "TListItems");
    AddIntProp<P, &P::OtherHeight, &P::SetOtherHeight>(t, "OtherHeight");
    AddIntProp<P, &P::OtherWidth, &P::SetOtherWidth>(t, "OtherWidth");
    AddBoolProp<P, &P::ShowColumnHeader, &P::SetShowColumnHeader>(t, "ShowColumnHeader");
    AddBoolProp<P, &P::SortListBox, &P::SetSortListBox>(t, "SortListBox");
    AddEnumProp<P, &P::Style, &P::SetStyle>(t, "Style", "TSelectStyle", SelectStyleNames());
    AddBoolProp<P, &P::UseDiscard, &P::SetUseDiscard>(t, "UseDiscard");
    AddBoolProp<P, &P::UserChoice, &P::SetUserChoice>(t, "UserChoice");
    AddBoolProp<P, &P::UseVertical, &P::SetUseVertical>(t, "UseVertical");
    AddEnumProp<P, &P::ValueType, &P::SetValueType>(t, "ValueType", "TValueType", ValueTypeNames());
    AddEvent<P, &P::OnOpenWinClick>(t, "OnOpenWinClick", "TOpenWinClickEvent");
    AddEvent<P, &P::OnClearClick>(t, "OnClearClick", "TNotifyEvent");
    AddEvent<P, &P::OnDeleteClick>(t, "OnDeleteClick", "TDeleteClickEvent");
    AddEvent<P, &P::OnTypeClick>(t, "OnTypeClick", "TNotifyEvent");
    AddEvent<P, &P::OnStyleChanging>(t, "OnStyleChanging", "TStyleChangingEvent");
    AddEvent<P, &P::OnStyleChange>(t, "OnStyleChange", "TStyleChangeEvent");
    AddEvent<P, &P::OnItemSelect>(t, "OnItemSelect", "TListViewSelectItemEvent");
    AddEvent<P, &P::OnItemChange>(t, "OnItemChange", "TListViewDataChangeEvent");
    AddEvent<P, &P::OnItemChanging>(t, "OnItemChanging", "TListViewDataChangingEvent");
})

TSelectPanel::TSelectPanel(TComponent* owner)
    : TGroupBox(owner),
      beginWords_(std::make_unique<TStringList>()),
      finalWords_(std::make_unique<TStringList>()),
      childHints_(std::make_unique<TStringList>()),
      columnCaptions_(std::make_unique<TStringList>())
{
    // Both word lists get two entries, because CreateRangeParts reads index 1 for the first label
    // captions.
    hintWord_ = "区间选择";
    beginWords_->Add("起");
    beginWords_->Add("起");
    finalWords_->Add("止");
    finalWords_->Add("止");
    for (const char* hint : kDefaultHints) childHints_->Add(hint);
    CreateParts();
    HookPartEvents();
    // The default hints reach the parts only when the list changes (a form resource loading it).
    beginWords_->OnChange = TNotifyEvent::Of<&TSelectPanel::WordsChanged>(this);
    finalWords_->OnChange = TNotifyEvent::Of<&TSelectPanel::WordsChanged>(this);
    childHints_->OnChange = TNotifyEvent::Of<&TSelectPanel::ApplyChildHints>(this);
    SetBounds(Left(), Top(), 353, 45);
    // Through the setter, so the parts of the other styles hide.
    SetStyle(sp_Range);
}

TSelectPanel::~TSelectPanel()
{
    beginWords_->OnChange = nullptr;
    finalWords_->OnChange = nullptr;
    childHints_->OnChange = nullptr;
}

// Each part is owned by the panel but placed in the given container, and takes its font and hint
// display from its parent.
template <typename T>
T* TSelectPanel::NewPart(TWinControl* parent)
{
    T* part = new T(this);
    part->SetParentFont(true);
    part->SetParentShowHint(true);
    part->SetParent(parent);
    return part;
}

void TSelectPanel::CreateParts()
{
    typeCheck_ = NewPart<TOrinCheckBox>(this);
    typeCheck_->SetBounds(16, 17, typeCheck_->Width(), typeCheck_->Height());
    typeCheck_->SetCaption(hintWord_);
    // Checked to match UserChoice, so a panel made in code is in range mode when switched to user choice.
    typeCheck_->SetChecked(userChoice_);
    rangePanel_ = NewPart<TPanel>(this);
    ClearPanelFrame(rangePanel_);
    CreateRangeParts();
    listPanel_ = NewPart<TPanel>(this);
    ClearPanelFrame(listPanel_);
    CreateListParts();
}

void TSelectPanel::CreateRangeParts()
{
    auto newEdit = [this](int height) {
        TOrinMaskEdit* edit = NewPart<TOrinMaskEdit>(rangePanel_);
        edit->SetHeight(height);
        edit->SetEditMask("");
        edit->SetText("");
        return edit;
    };
    auto newLookup = [this] {
        TF2Button* button = NewPart<TF2Button>(rangePanel_);
        button->SetAutoAlign(true);
        SetUpButton(button, glyphIndex_, 1);
        return button;
    };
    beginLabel_ = NewPart<TLabel>(rangePanel_);
    beginLabel_->SetAutoSize(true);
    // Reads word 1, which relies on the constructor having filled both lists before CreateParts.
    beginLabel_->SetCaption(beginWords_->Get(1));
    beginEdit_ = newEdit(kEditHeight);
    beginButton_ = newLookup();
    endLabel_ = NewPart<TLabel>(rangePanel_);
    endLabel_->SetAutoSize(true);
    endLabel_->SetCaption(finalWords_->Get(1));
    // The end edit copies the begin edit's actual height rather than the constant, so the two
    // match even if the edit adjusts its own height.
    endEdit_ = newEdit(beginEdit_->Height());
    endButton_ = newLookup();
}

void TSelectPanel::CreateListParts()
{
    listButton_ = NewPart<TF2Button>(listPanel_);
    listButton_->SetAutoAlign(false);
    SetUpButton(listButton_, glyphIndex_, 1);
    deleteButton_ = NewPart<TGSpeedButton>(listPanel_);
    SetUpButton(deleteButton_, kDeleteGlyph, 1);
    clearButton_ = NewPart<TGSpeedButton>(listPanel_);
    // The clear button uses two glyphs; the other buttons use one.
    SetUpButton(clearButton_, kClearGlyph, 2);
    itemList_ = NewPart<TOrinListView>(listPanel_);
    itemList_->SetHeight(listPanel_->Height());
    itemList_->SetCursor(crHandPoint);
    itemList_->SetEnabled(true);
    itemList_->SetMultiSelect(true);
    itemList_->SetRowSelect(true);
    itemList_->SetShowColumnHeaders(false);
    // Sorting starts off; SetCheckDuplicate turns it on for any rule but cd_None.
    itemList_->SetSortListBox(false);
    itemList_->SetViewStyle(vsReport);
    itemList_->SetReadOnly(true);
    itemList_->SetHideSelection(false);
}

// Only the three lookup buttons are listed; the delete and clear buttons keep their fixed glyphs.
std::vector<TComponent*> TSelectPanel::GlyphButtons() const { return {beginButton_, endButton_, listButton_}; }

bool TSelectPanel::IsRangeMode() const
{
    // Range mode is sp_Range, or sp_UserChoice with the type box checked.
    return style_ == sp_Range || (style_ == sp_UserChoice && typeCheck_->Checked());
}

void TSelectPanel::SetFocus()
{
    TGroupBox::SetFocus();
    // In list mode, focus then moves on into the list if the list can take it.
    if (!IsRangeMode() && itemList_->CanFocus()) itemList_->SetFocus();
}

void TSelectPanel::SetEnabled(bool enabled)
{
    lastEnabled_ = enabled;
    TGroupBox::SetEnabled(enabled);
    // Walks every nested windowed container with an explicit stack, so parts inside rangePanel_
    // and listPanel_ follow the panel too.
    std::vector<TWinControl*> pending{this};
    while (!pending.empty()) {
        TWinControl* container = pending.back();
        pending.pop_back();
        for (int i = 0; i < container->ControlCount(); ++i) {
            TControl* part = container->Controls(i);
            part->SetEnabled(enabled);
            if (auto* windowed = dynamic_cast<TWinControl*>(part)) pending.push_back(windowed);
        }
    }
}

// ---- word lists and hints ----------------------------------------------------------

void TSelectPanel::SetBeginWords(TStrings* words) { SetWords(*beginWords_, words, beginLabel_); }

void TSelectPanel::SetFinalWords(TStrings* words) { SetWords(*finalWords_, words, endLabel_); }

void TSelectPanel::SetWords(TStrings& list, TStrings* words, TLabel* label)
{
    if (words == nullptr) return;
    // Only the first two words are taken. They are copied before the list is cleared, so passing
    // the panel's own list does not empty it.
    std::vector<std::string> given;
    for (int i = 0; i < words->Count() && i < 2; ++i) given.push_back(words->Get(i));
    // The flag makes WordsChanged skip the relayout that the list's change would trigger; the
    // single Relayout below runs instead.
    settingWords_ = true;
    list.BeginUpdate();
    list.Clear();
    for (const std::string& w : given) list.Add(w);
    list.EndUpdate();
    settingWords_ = false;
    // An empty list given empties the word list but leaves the label caption and layout as they
    // were.
    if (given.empty()) return;
    // The second word is used only in user-choice style when two were given: {"A", "B"} in
    // sp_Range shows "A".
    const bool second = given.size() >= 2 && style_ == sp_UserChoice;
    label->SetCaption(given[second ? 1 : 0]);
    Relayout();
}

void TSelectPanel::WordsChanged(TObject* sender)
{
    if (settingWords_) return;
    // Only a list holding at least two words triggers a relayout.
    if (const auto* list = dynamic_cast<const TStrings*>(sender); list != nullptr && list->Count() >= 2) Relayout();
}

std::string TSelectPanel::WordAt(const TStrings& words, int index, const TLabel* label) const
{
    // A list shorter than the layout needs lends its last word; an empty one keeps the caption.
    if (words.Count() == 0) return label->Caption();
    // Example: index 2 with two words gives word 1.
    return words.Get(std::min(index, words.Count() - 1));
}

void TSelectPanel::SetChildHints(TStrings* hints)
{
    // Assigning the panel's own list is skipped. The copy reaches the parts through the change
    // event hooked in the constructor.
    if (hints == nullptr || hints == childHints_.get()) return;
    childHints_->Assign(*hints);
}

void TSelectPanel::ApplyChildHints(TObject*)
{
    TControl* const parts[kHintSlots] = {typeCheck_, beginEdit_,  beginButton_,  endEdit_,    endButton_,
                                          itemList_,  listButton_, deleteButton_, clearButton_};
    // Hints beyond the parts are ignored; a shorter list leaves the remaining parts' hints
    // unchanged.
    for (int i = 0; i < childHints_->Count() && i < kHintSlots; ++i) parts[i]->SetHint(childHints_->Get(i));
}

void TSelectPanel::SetHintWord(const std::string& word)
{
    // The caption is set and the check box sized before the word is stored.
    typeCheck_->SetCaption(word);
    SizeTypeCheck();
    hintWord_ = word;
}

// ---- list settings -------------------------------------------------------------------

void TSelectPanel::SetCheckDuplicate(TCheckDuplicate rule)
{
    itemList_->SetCheckDuplicate(rule);
    // Only neighbours are compared, so equal rows must come together.
    if (rule != cd_None) itemList_->SetSortListBox(true);
    // In list mode the existing rows are cleaned at once; in range mode they are left as they are.
    if (!IsRangeMode()) itemList_->RemoveDuplicates();
}

TStrings* TSelectPanel::ColumnCaptions() const
{
    // The const getter refills the owned list from the columns on every read, so changes made to
    // the returned list are not written back.
    columnCaptions_->BeginUpdate();
    columnCaptions_->Clear();
    for (int i = 0; i < itemList_->Columns()->Count(); ++i) columnCaptions_->Add(itemList_->Columns()->Items(i)->Caption());
    columnCaptions_->EndUpdate();
    return columnCaptions_.get();
}

void TSelectPanel::SetColumnCaptions(TStrings* captions)
{
    if (captions == nullptr) return;
    std::vector<std::string> texts;
    for (int i = 0; i < captions->Count(); ++i) texts.push_back(captions->Get(i));
    itemList_->Columns()->Clear();
    for (const std::string& text : texts) {
        TListColumn* column = itemList_->Columns()->Add();
        column->SetCaption(text);
        // Every column starts at ColumnTextWidth.
        column->SetWidth(ColumnTextWidth);
    }
}

// ---- range settings ----------------------------------------------------------------

void TSelectPanel::SetEditMask(const std::string& mask)
{
    editMask_ = mask;
    // The begin text is saved and its change event suppressed. The edit is then emptied before the
    // mask is applied, so Text reads back as the blank-mask text. That text is stored for the
    // range rules, and the saved text goes back in. ScopeExit turns change events back on even if
    // a setter throws.
    const std::string kept = beginEdit_->Text();
    beginEdit_->SetSuppressChange(true);
    const ScopeExit restore([&] { beginEdit_->SetSuppressChange(false); });
    beginEdit_->SetText("");
    beginEdit_->SetEditMask(mask);
    endEdit_->SetEditMask(mask);
    rules_.EmptyMaskText = beginEdit_->Text();
    beginEdit_->SetText(kept);
}

void TSelectPanel::SetGlyphIndex(int index)
{
    // Setting the same index does nothing.
    if (index == glyphIndex_) return;
    try {
        beginButton_->SetGlyphIndex(index);
        // The other buttons copy the index as the begin button reads it back, not the requested
        // one.
        endButton_->SetGlyphIndex(beginButton_->GlyphIndex());
        listButton_->SetGlyphIndex(beginButton_->GlyphIndex());
        glyphIndex_ = index;
    } catch (...) {
        // Any failure sets all three buttons to glyph 0 and leaves glyphIndex_ as it was.
        for (TF2Button* button : {beginButton_, endButton_, listButton_}) button->SetGlyphIndex(0);
    }
}

void TSelectPanel::SetCanOpenWin(bool on)
{
    if (on == canOpenWin_) return;
    canOpenWin_ = on;
    // All three lookup buttons show or hide together, then the layout is recomputed for the
    // changed space.
    for (TF2Button* button : {beginButton_, endButton_, listButton_}) button->SetVisible(on);
    Relayout();
}

}  // namespace qvn
