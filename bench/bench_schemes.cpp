// Saving and opening a condition scheme whose list panel holds many rows,
// against the in-memory scheme store: the value text is built by appending
// and read in one pass, so the time per row at 100,000 rows is at most 1.5
// times that at 10,000.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "PanelFill.h"
#include "controls/OrinListView.h"
#include "controls/SelectPnl.h"
#include "form/BaseGene.h"
#include "remote/SocketConnection.h"
#include "support/RecordingDispatch.h"
#include "support/SchemeStore.h"
#include "vcl/Application.h"
#include "vcl/ListView.h"
#include "vcl/PageControl.h"

namespace {

class TfrmSchemeJob : public qvn::TfrmBaseGene {
public:
    explicit TfrmSchemeJob(qvn::TComponent* owner) : TfrmBaseGene(owner)
    {
        panel = new qvn::TSelectPanel(this);
        panel->SetName("sp01");
        panel->SetParent(tsOption1);
        panel->SetStyle(qvn::sp_Discrete);
        userID_ = "ADMIN";
        programID_ = "VKLB58";
    }
    void Fill(int rows) { FillPanelRows(panel, rows); }
    void UseServer(const qvn::DispatchPtr& server)
    {
        remoteServer_ = qvn::Variant(server);
        MainMidas->SetAppServer(qvn::Variant(server));
    }
    qvn::TSelectPanel* panel;
};

void BM_SchemeRoundTrip(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    auto server = qvn::test::RecordingDispatch::Make();
    qvn::test::SchemeStore store;
    store.ServeOn(*server);
    auto* form = qvn::NewForm<TfrmSchemeJob>(nullptr);
    form->UseServer(server);
    form->Fill(rows);
    for (auto _ : state) {
        if (!form->SaveCondition("sp01.style;", "bench", true) || !form->RefreshConditionList())
            state.SkipWithError("the scheme was not saved");
        form->panel->ItemList()->ClearItems();
        form->lstCondition->SetSelected(form->lstCondition->Items()->Item(0));
        form->btnOpenClick(nullptr);
        if (form->panel->ItemList()->Items()->Count() != rows) state.SkipWithError("rows missing");
        // The double keeps every call's arguments; a round trip needs none of them.
        server->ClearCalls();
    }
    state.SetItemsProcessed(state.iterations() * rows);
    qvn::FreeComponent(form);
}
BENCHMARK(BM_SchemeRoundTrip)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
