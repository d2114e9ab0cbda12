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

#include "controls/OrinListView.h"
#include "controls/SelectPnl.h"
#include "form/BaseGene.h"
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
    void Fill(int rows)
    {
        static const char* names[] = {"供应商甲", "员工乙", "应付账款", "批次处理"};
        qvn::TListItems* items = panel->ItemList()->Items();
        items->BeginUpdate();
        for (int r = 0; r < rows; ++r) {
            qvn::TListItem* item = items->Add();
            item->SetCaption("S" + std::to_string(100000 + r));
            item->SubItems()->Add(std::string(names[r % 4]) + std::to_string(r));
            item->SubItems()->Add("ACCT-" + std::to_string(r * 7));
        }
        items->EndUpdate();
    }
    qvn::Variant Values()
    {
        qvn::Variant values = qvn::VarArrayCreate(1, ParamCount());
        GetParamValues(values, ParamCount() - BaseParamCount());
        return values;
    }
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

}  // namespace
