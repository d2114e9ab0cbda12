#pragma once
// A job form on the options form: a supplier range and a remark of its own,
// and an installation whose application server grants the rights and takes
// jobs. The clock is pinned, so the times
// the header carries are known.

#include <initializer_list>
#include <string>

#include "batch/BaseOpt.h"
#include "controls/ExtPageControl.h"
#include "controls/SelectPnl.h"
#include "form/ReadyFixture.h"
#include "platform/DateTime.h"
#include "support/ProcessState.h"
#include "vcl/Edit.h"
#include "vcl/PageControl.h"

namespace qvn::test {

// An array with bounds 1..n, as the form builds its header, captions and values.
inline Variant OneBased(std::initializer_list<Variant> items)
{
    Variant array = VarArrayCreate(1, static_cast<int>(items.size()));
    int i = 1;
    for (const Variant& item : items) array[i++] = item;
    return array;
}

inline TDateTime PinnedNow() { return EncodeDate(2024, 3, 1) + EncodeTime(9, 15, 0, 0).Value; }

class TfrmTestOpt : public TfrmBaseOpt {
public:
    explicit TfrmTestOpt(TComponent* owner) : TfrmBaseOpt(owner)
    {
        SetName("frmVKLB58");
        sp01 = new TSelectPanel(this);
        sp01->SetName("sp01");
        sp01->SetParent(tsOption1);
        ed02 = new TEdit(this);
        ed02->SetName("ed02");
        ed02->SetParent(tsOption1);
        ed02->SetTop(100);
        // The form stays for the test to read; only the closing is counted.
        OnClose = TCloseEvent::From([this](TObject*, TCloseAction& action) {
            ++closes;
            action = caHide;
        });
    }

    using TfrmBaseOpt::cycleRequired_;
    using TfrmBaseOpt::SetFrameworkRequired;
    void SetProgramType(const std::string& type) { programType_ = type; }

    TSelectPanel* sp01;
    TEdit* ed02;
    int closes = 0;
    int receiverEdits = 0;
    // Whether the receivers button opens the options form's own dialog.
    bool realReceiversDialog = false;
    // What the scheme save dialog answers, unless the real dialog is asked.
    Variant schemeAnswer;
    bool realSchemeDialog = false;

protected:
    void InitProgram() override
    {
        TfrmBaseOpt::InitProgram();
        programType_ = "B";
        SetParamCount(2);
    }
    bool GetParamCaptions(Variant& captions, int last) override
    {
        if (!TfrmBaseOpt::GetParamCaptions(captions, last)) return false;
        captions[1] = VarArrayOf({Variant("供应商"), Variant("sp01")});
        captions[2] = VarArrayOf({Variant("备注"), Variant("ed02")});
        return true;
    }
    bool GetParamValues(Variant& values, int last) override
    {
        if (!TfrmBaseOpt::GetParamValues(values, last)) return false;
        PutPanelValue(sp01, values, 1);
        values[2] = Variant(ed02->Text());
        return true;
    }
    void EditReceivers() override
    {
        ++receiverEdits;
        if (realReceiversDialog) TfrmBaseOpt::EditReceivers();
    }
    Variant AskSchemeSave() override { return realSchemeDialog ? TfrmBaseOpt::AskSchemeSave() : schemeAnswer; }
};

inline Variant GrantedRights()
{
    return VarArrayOf({Variant(), Variant("a,b,c,YYYYYYYY"), Variant(), Variant(), Variant("VENDOR"),
                       VarArrayOf({Variant(0)})});
}

class OptFormTest : public ReadyFormTest {
protected:
    OptFormTest()
    {
        appServer->Answer("GetPower", GrantedRights()).Answer("Request", Variant("T0001"));
    }

    // Started and shown, as the shell shows it.
    TfrmTestOpt* Started()
    {
        auto* form = StartedForm<TfrmTestOpt>();
        form->Show();
        robot.ProcessMessages();
        return form;
    }
    // A click on a control of the system-options page, which comes forward first.
    void ClickOption(TfrmTestOpt* form, TControl* control)
    {
        form->pgOption->SetActivePage(form->tsOption2);
        EXPECT_TRUE(robot.Click(control)) << control->Name();
    }

    // The one JobParams the application server received; Empty when none.
    Variant Received() const
    {
        const auto calls = appServer->CallsTo("Request");
        return calls.size() == 1 && calls[0].args.size() == 1 ? calls[0].args[0] : Variant();
    }
    size_t Requests() const { return appServer->CallsTo("Request").size(); }

    ScopedClock clock{&PinnedNow};
};

}  // namespace qvn::test
