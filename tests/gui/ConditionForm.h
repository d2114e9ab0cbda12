#pragma once
// A program form with a few conditions of its own on the first option page,
// worked the same way through the headless robot and through real windows:
// a supplier code and a year-month in edits, a check box and a drop-down
// list. OK builds the job parameters.

#include "form/TestGeneForm.h"

namespace qvn {
class TCheckBox;
class TComboBox;
class TEdit;
class TLabel;
}  // namespace qvn

namespace qvn::test {

class TfrmConditionJob : public TfrmTestGene {
public:
    explicit TfrmConditionJob(TComponent* owner);

    TLabel* lblSupplier;
    TEdit* edSupplier;
    TLabel* lblYearMonth;
    TEdit* edYearMonth;
    TCheckBox* chkPosted;
    TComboBox* cbKind;
    // Whether OK built the job parameters.
    bool submitted = false;

protected:
    void InitProgram() override;
    bool GetParamCaptions(Variant& captions, int last) override;
    bool GetParamValues(Variant& values, int last) override;

private:
    void OkClick(TObject* sender);
};

}  // namespace qvn::test
