#pragma once
// The accounts-payable batch job VKLB58: a start year-month, the kind of
// payable object (supplier, employee or all) and a range or list of
// payable-object numbers. Everything else (run modes, scheduling, direct
// processing, schemes) comes from the batch form.
//
// A start year-month at or before the closed month (system parameter
// SYS030) is refused when the job is sent, not only warned about at the
// field: the field's warning can be cleared by a later click. While "all"
// is chosen the panel is disabled and its condition is the empty range,
// whatever a restored scheme may have written into it.

#include <string>

#include "batch/BaseBatch.h"

namespace qvn {

class TComboBox;
class TLabel;
class TMaskEdit;
class TSelectPanel;

class TfrmVKLB58 : public TfrmBaseBatch {
    QVN_CLASS_INFO()
public:
    explicit TfrmVKLB58(TComponent* owner);

    bool InitForm(const Variant& params) override;

    void ed01Exit(TObject* sender);
    void cbo03Change(TObject* sender);

    const std::string& ClosedYearMonth() const { return closedYearMonth_; }

    // Items of cbo03.
    static constexpr int kSuppliers = 0;
    static constexpr int kEmployees = 1;
    static constexpr int kAllObjects = 2;

    TLabel* lbl01 = nullptr;
    TMaskEdit* ed01 = nullptr;
    TLabel* lbl03 = nullptr;
    TComboBox* cbo03 = nullptr;
    TSelectPanel* sp02 = nullptr;

protected:
    void InitProgram() override;
    bool GetParamValues(Variant& values, int last) override;
    bool GetParamCaptions(Variant& captions, int last) override;
    void AfterSetValue(TComponent* component, Variant& value) override;
    void F2Lookup(Word key, TWinControl* control) override;

private:
    void BuildConditions();
    void BuildObjectPanel();
    // The start year-month as "yyyymm"; empty when blank.
    std::string StartYearMonth() const;
    bool InClosedPeriod(const std::string& yearMonth) const;

    std::string closedYearMonth_;
};

}  // namespace qvn
