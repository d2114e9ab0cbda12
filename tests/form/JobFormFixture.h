#pragma once
// A job form with two conditions of its own, both selection panels, as the
// job forms declare them: captions and values at 1 and 2, the base layers'
// entries after them.

#include <functional>

#include "controls/SelectPnl.h"
#include "vcl/PageControl.h"
#include "form/ReadyFixture.h"

namespace qvn::test {

class TfrmTwoPanels : public TfrmTestGene {
public:
    explicit TfrmTwoPanels(TComponent* owner) : TfrmTestGene(owner)
    {
        sp01 = new TSelectPanel(this);
        sp01->SetName("sp01");
        sp01->SetParent(tsOption1);
        sp02 = new TSelectPanel(this);
        sp02->SetName("sp02");
        sp02->SetParent(tsOption1);
        sp02->SetTop(100);
    }

    TSelectPanel* sp01;
    TSelectPanel* sp02;
    std::vector<int> lastSeen;  // the Last of each captions / values call
    // Lets a test spoil what the form declares.
    std::function<void(Variant&)> spoilCaptions;
    std::function<void(Variant&)> spoilValues;
    int ownCount = 2;
    int applied = 0;

protected:
    void InitProgram() override
    {
        TfrmTestGene::InitProgram();
        SetParamCount(ownCount);
    }
    bool GetParamCaptions(Variant& captions, int last) override
    {
        if (!TfrmTestGene::GetParamCaptions(captions, last)) return false;
        lastSeen.push_back(last);
        captions[1] = VarArrayOf({Variant("供应商"), Variant("sp01")});
        captions[2] = VarArrayOf({Variant("员工"), Variant("sp02")});
        if (spoilCaptions) spoilCaptions(captions);
        return true;
    }
    bool GetParamValues(Variant& values, int last) override
    {
        if (!TfrmTestGene::GetParamValues(values, last)) return false;
        lastSeen.push_back(last);
        PutPanelValue(sp01, values, 1);
        PutPanelValue(sp02, values, 2);
        if (spoilValues) spoilValues(values);
        return true;
    }
    bool ApplyParamValues(const Variant& values) override
    {
        applied = values.HighBound() - values.LowBound() + 1;
        return true;
    }
    bool AutoRun(int mode) override
    {
        log.push_back("AutoRun " + std::to_string(mode));
        return true;
    }
};

}  // namespace qvn::test
