// PrepareJobParams of a form whose one selection panel holds a long list,
// against the bare UIToData of the same values array: packing the job array
// may cost at most twice the conversion it ends with, and its time per row
// must not grow with the list (at 100,000 rows at most 1.5 times the time per
// row at 10,000).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "PanelFill.h"
#include "controls/OrinListView.h"
#include "controls/SelectPnl.h"
#include "form/BaseGene.h"
#include "platform/Dispatch.h"
#include "vcl/Application.h"
#include "vcl/PageControl.h"

namespace {

// A client installation with a GB interface over a Big5 database (data conversion 1).
void ConfigureBig5Database()
{
    static const bool done = [] {
        const auto dir = std::filesystem::temp_directory_path() / "qvn-bench-form";
        std::filesystem::create_directories(dir / "client");
        std::ofstream(dir / "registry.ini") << "[HKLM\\Software\\QVN\\Zentor]\nClientPath=" << (dir / "client").string() << "\n";
        std::ofstream(dir / "client" / "ZentorC.ini") << "[CodePage]\nUICodePage=936\nDBCodePage=950\n";
        setenv("QVN_REGISTRY", (dir / "registry.ini").c_str(), 1);
        setenv("QVN_ACP", "950", 1);
        return true;
    }();
    (void)done;
}

// A job form with one condition: a selection panel in list mode.
class TfrmListJob : public qvn::TfrmBaseGene {
public:
    explicit TfrmListJob(qvn::TComponent* owner) : TfrmBaseGene(owner)
    {
        panel = new qvn::TSelectPanel(this);
        panel->SetName("sp01");
        panel->SetParent(tsOption1);
        panel->SetStyle(qvn::sp_Discrete);
        headerCount_ = 9;
        baseParamCount_ = 1;
        SetParamCount(1);
    }
    void Fill(int rows) { FillPanelRows(panel, rows); }
    qvn::Variant Values()
    {
        qvn::Variant values = qvn::VarArrayCreate(1, ParamCount());
        GetParamValues(values, ParamCount() - BaseParamCount());
        return values;
    }
    void SetF2Service(qvn::DispatchPtr service) { f2Service_ = qvn::Variant(std::move(service)); }
    qvn::TSelectPanel* panel;

protected:
    bool GetParamCaptions(qvn::Variant& captions, int last) override
    {
        if (!TfrmBaseGene::GetParamCaptions(captions, last)) return false;
        captions[1] = qvn::VarArrayOf({qvn::Variant("供应商"), qvn::Variant("sp01")});
        return true;
    }
    bool GetParamValues(qvn::Variant& values, int last) override
    {
        if (!TfrmBaseGene::GetParamValues(values, last)) return false;
        PutPanelValue(panel, values, 1);
        return true;
    }
};

struct FormWithRows {
    explicit FormWithRows(int rows) : form(qvn::NewForm<TfrmListJob>(nullptr)) { form->Fill(rows); }
    ~FormWithRows() { qvn::FreeComponent(form); }
    TfrmListJob* form;
};

void BM_PrepareJobParams_List(benchmark::State& state)
{
    ConfigureBig5Database();
    const int rows = static_cast<int>(state.range(0));
    FormWithRows f(rows);
    if (f.form->GetDataConversion() != 1) state.SkipWithError("data conversion 1 not configured");
    for (auto _ : state) {
        if (!f.form->PrepareJobParams()) state.SkipWithError("PrepareJobParams failed");
        benchmark::DoNotOptimize(f.form->JobParams());
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_PrepareJobParams_List)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_UIToData_List(benchmark::State& state)
{
    ConfigureBig5Database();
    const int rows = static_cast<int>(state.range(0));
    FormWithRows f(rows);
    const qvn::Variant values = f.form->Values();
    for (auto _ : state) benchmark::DoNotOptimize(f.form->QvConverter()->UIToData(values));
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_UIToData_List)->Arg(100000)->Unit(benchmark::kMillisecond);

// The F2 window service: every lookup answers the same rows.
class TF2Answer : public qvn::Dispatch {
public:
    explicit TF2Answer(qvn::Variant answer) : answer_(std::move(answer)) {}
    qvn::Variant Invoke(std::string_view, qvn::CallKind, std::span<qvn::Variant>) override { return answer_; }

private:
    qvn::Variant answer_;
};

// A lookup answer of rows by 4 columns: a code, a name, a phone number, an address.
qvn::Variant LookupAnswer(int rows)
{
    static const char* names[] = {"供应商甲", "员工乙", "应付账款", "批次处理"};
    qvn::Variant answer = qvn::VarArrayCreate(0, rows - 1);
    for (int r = 0; r < rows; ++r)
        answer[r] = qvn::VarArrayOf({qvn::Variant("V" + std::to_string(100000 + r)),
                                     qvn::Variant(std::string(names[r % 4]) + std::to_string(r)),
                                     qvn::Variant("02-" + std::to_string(20000000 + r)),
                                     qvn::Variant(std::string(names[(r + 1) % 4]) + "路" + std::to_string(r % 500))});
    return answer;
}

// LookupIntoPanel into the panel's list, through the form and the service,
// against BM_LookupParts: at most 1.5 times its time.
void BM_LookupIntoPanel(benchmark::State& state)
{
    ConfigureBig5Database();
    const int rows = static_cast<int>(state.range(0));
    FormWithRows f(0);
    f.form->ConvertForm();
    f.form->SetF2Service(std::make_shared<TF2Answer>(LookupAnswer(rows)));
    if (f.form->GetDataConversion() != 1) state.SkipWithError("data conversion 1 not configured");
    auto* list = f.form->panel->ItemList();
    for (auto _ : state) {
        list->ClearItems();
        f.form->LookupIntoPanel(list, "PURMA", "01", qvn::Variant(), "", false);
        if (list->Items()->Count() != rows) state.SkipWithError("rows missing");
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_LookupIntoPanel)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same two steps by hand: DataToUI of the answer, then AddItem per row.
void BM_LookupParts(benchmark::State& state)
{
    ConfigureBig5Database();
    const int rows = static_cast<int>(state.range(0));
    FormWithRows f(0);
    const qvn::Variant answer = LookupAnswer(rows);
    auto* list = f.form->panel->ItemList();
    for (auto _ : state) {
        list->ClearItems();
        const qvn::Variant converted = f.form->QvConverter()->DataToUI(answer);
        for (int r = 0; r < rows; ++r) {
            const qvn::Variant& row = converted[r];
            list->AddItem({row[0].ToString(), row[1].ToString(), row[2].ToString(), row[3].ToString()});
        }
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_LookupParts)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
