#pragma once
// A program form with one control of every kind a condition scheme keeps,
// started against the in-memory scheme store, and the log of the value
// hooks a job form may override.

#include <string>
#include <utility>
#include <vector>

#include "controls/SelectPnl.h"
#include "form/ReadyFixture.h"
#include "vcl/CheckBox.h"
#include "vcl/ComboBox.h"
#include "vcl/Edit.h"
#include "vcl/ListView.h"
#include "vcl/MaskEdit.h"
#include "vcl/PageControl.h"
#include "vcl/ToolBar.h"

namespace qvn::test {

class TfrmSchemes : public TfrmTestGene {
public:
    explicit TfrmSchemes(TComponent* owner) : TfrmTestGene(owner)
    {
        ed01 = Make<TEdit>("ed01");
        edDa = Make<TEdit>("edDa");
        edDate = Make<TMaskEdit>("edDate");
        edYm = Make<TEdit>("edYm");
        cbo03 = Make<TComboBox>("cbo03");
        for (const char* item : {"供应商", "员工", "全部"}) cbo03->Items()->Add(item);
        chk04 = Make<TCheckBox>("chk04");
        sp02 = Make<TSelectPanel>("sp02");
        spDate = Make<TSelectPanel>("spDate");
    }

    template <typename T>
    T* Make(const char* name)
    {
        T* control = new T(this);
        control->SetName(name);
        control->SetParent(tsOption1);
        return control;
    }

    using TfrmBaseGene::SchemeSaveReady;

    TEdit* ed01;
    TEdit* edDa;  // its name is part of "edDate", yet it is no date field
    TMaskEdit* edDate;
    TEdit* edYm;
    TComboBox* cbo03;
    TCheckBox* chk04;
    TSelectPanel* sp02;
    TSelectPanel* spDate;

    std::vector<std::pair<std::string, std::string>> before, after;
    // What BeforeSetValue puts in place of a line, by component name.
    std::string replaceFor, replacement;

protected:
    void BeforeSetValue(TComponent* component, Variant& value) override
    {
        before.emplace_back(component->Name(), value.ToString());
        if (component->Name() == replaceFor) value = Variant(replacement);
    }
    void AfterSetValue(TComponent* component, Variant& value) override
    {
        after.emplace_back(component->Name(), value.ToString());
    }
};

inline constexpr char kAllProps[] =
    "ed01.text;edDa.text;edDate.text;edYm.text;cbo03.itemindex;chk04.checked;sp02.style;spDate.style;";

class SchemeFormTest : public ReadyFormTest {
protected:
    SchemeFormTest() { schemes.ServeChecksOn(*validator); }

    TfrmSchemes* SchemeForm(const char* kind = "1")
    {
        counter->Answer("GetSysInfo", SysInfoOf({{"Sys001", kind}, {"Sys002", "/"}}));
        auto* form = StartedForm<TfrmSchemes>();
        form->SetDateFields("edDate,spDate");
        form->SetYearMonthFields("edYm");
        form->Show();
        return form;
    }

    static TListItem* ItemNamed(TfrmBaseGene* form, const std::string& caption)
    {
        TListItems* items = form->lstCondition->Items();
        for (int i = 0; i < items->Count(); ++i)
            if (items->Item(i)->Caption() == caption) return items->Item(i);
        return nullptr;
    }

    static std::vector<std::string> Captions(TfrmBaseGene* form)
    {
        std::vector<std::string> out;
        TListItems* items = form->lstCondition->Items();
        for (int i = 0; i < items->Count(); ++i) out.push_back(items->Item(i)->Caption());
        return out;
    }

    // Selects the scheme in the list and opens it as the open button does.
    static void Open(TfrmBaseGene* form, const std::string& caption)
    {
        TListItem* item = ItemNamed(form, caption);
        ASSERT_NE(item, nullptr) << caption;
        form->lstCondition->SetSelected(item);
        form->btnOpenClick(form->btnOpen);
    }

    // A stored scheme of the started form's user and program.
    void PutScheme(const std::string& name, const std::string& props, const std::string& values,
                   const std::string& date = "20240131")
    {
        schemes.Put({name, props, values, "ADMIN", "VKLB58", date});
    }
};

}  // namespace qvn::test
