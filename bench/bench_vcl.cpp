// Setting a property by path ("Font.Color") against calling the setter
// directly. TFont::SetColor does real work: it compares, stores and fires
// OnChange; the control below listens to it as a control does to repaint.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Variant.h"
#include "vcl/Component.h"
#include "vcl/Edit.h"
#include "vcl/Form.h"
#include "vcl/Graphics.h"
#include "vcl/Label.h"
#include "vcl/ListView.h"
#include "vcl/Menus.h"
#include "vcl/Panel.h"
#include "vcl/PropAccess.h"
#include "vcl/PropTable.h"

namespace qvn {
namespace {

class TBenchButton : public TComponent {
    QVN_CLASS_INFO()
public:
    TBenchButton() : TComponent(nullptr) { font_->OnChange = TNotifyEvent::Of<&TBenchButton::FontChanged>(this); }
    TFont* Font() const { return font_.get(); }
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& s) { caption_ = s; }
    int invalidations = 0;

private:
    void FontChanged(TObject*) { ++invalidations; }
    std::unique_ptr<TFont> font_ = std::make_unique<TFont>();
    std::string caption_;
};

QVN_DEFINE_CLASS_INFO(TBenchButton, TComponent, [](TPropTable& t) {
    AddStrProp<TBenchButton, &TBenchButton::Caption, &TBenchButton::SetCaption>(t, "Caption");
    AddObjectProp<TBenchButton, &TBenchButton::Font>(t, "Font", "TFont");
})

// Alternating values, so every call really changes the colour and fires OnChange.
const Variant kColors[2] = {Variant(clRed), Variant(clBlue)};

void BM_SetPropPathByName(benchmark::State& state)
{
    TBenchButton button;
    TObject* obj = &button;
    unsigned i = 0;
    for (auto _ : state) {
        SetPropPath(obj, "Font.Color", kColors[i++ & 1]);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(button.invalidations);
}
BENCHMARK(BM_SetPropPathByName);

void BM_SetPropPathByIdentifier(benchmark::State& state)
{
    TBenchButton button;
    const Variant names[2] = {Variant("clRed"), Variant("clBlue")};
    unsigned i = 0;
    for (auto _ : state) {
        SetPropPath(&button, "Font.Color", names[i++ & 1]);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SetPropPathByIdentifier);

void BM_SetPropDirect(benchmark::State& state)
{
    TBenchButton button;
    TBenchButton* volatile target = &button;  // keeps the call from being folded away
    unsigned i = 0;
    for (auto _ : state) {
        target->Font()->SetColor(kColors[i++ & 1].ToInt());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SetPropDirect);

// A lookup filling a report list: one Add per row, a caption and three
// sub-items each. The time per row must not grow with the row count.
void BM_ListViewAdd(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    std::vector<std::string> codes(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i) codes[static_cast<size_t>(i)] = "C" + std::to_string(100000 + i);
    for (auto _ : state) {
        state.PauseTiming();
        auto* list = new TListView(nullptr);
        list->SetViewStyle(vsReport);
        for (const char* caption : {"Code", "Name", "Date", "Amount"}) list->Columns()->Add()->SetCaption(caption);
        state.ResumeTiming();
        for (int i = 0; i < rows; ++i) {
            TListItem* item = list->Items()->Add();
            item->SetCaption(codes[static_cast<size_t>(i)]);
            TStrings* sub = item->SubItems();
            sub->Add("Supplier name");
            sub->Add("2024/05/01");
            sub->Add("1234.50");
        }
        benchmark::DoNotOptimize(list->Items()->Item(rows - 1)->Index());
        state.PauseTiming();
        FreeComponent(list);
        state.ResumeTiming();
    }
    state.counters["per_item"] =
        benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ListViewAdd)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Closing a large form: the form frees its components in reverse order, each
// freed control leaves its parent, and references to it (a label's focus
// control, a shared popup menu) are cleared. The form holds panels of ten
// rows, each row a caption label bound to its edit; every edit shares the
// form's popup menu. The time per component must not grow with their number.
void BuildForm(TForm& form, int components)
{
    auto* menu = new TPopupMenu(&form);
    TPanel* panel = nullptr;
    int made = 1;
    for (int row = 0; made < components; ++row) {
        if (row % 10 == 0) {
            panel = new TPanel(&form);
            panel->SetParent(&form);
            ++made;
        }
        auto* edit = new TEdit(&form);
        edit->SetParent(panel);
        edit->SetPopupMenu(menu);
        auto* label = new TLabel(&form);
        label->SetParent(panel);
        label->SetFocusControl(edit);
        made += 2;
    }
}

// A form is closed after its user has worked elsewhere, so its components
// are no longer in the caches; a form just built would still be there when
// small and not when large. Every size starts cold.
void EvictCaches()
{
    static std::vector<char> other(64 << 20);
    for (size_t i = 0; i < other.size(); i += 64) other[i] = static_cast<char>(other[i] + 1);
    benchmark::ClobberMemory();
}

void BM_DestroyForm(benchmark::State& state)
{
    const int components = static_cast<int>(state.range(0));
    // glibc keeps small freed blocks aside and merges them all at once when a
    // large block is freed: a large form frees one inside the timed part (the
    // popup menu's list of the controls it serves), a small form leaves that
    // pass to the next build, and the pass walks the whole heap in address
    // order. Merging at each free charges every size for its own freeing.
    mallopt(M_MXFAST, 0);
    for (auto _ : state) {
        state.PauseTiming();
        auto* form = new TForm(nullptr);
        BuildForm(*form, components);
        EvictCaches();
        state.ResumeTiming();
        FreeComponent(form);
    }
    state.counters["per_component"] = benchmark::Counter(
        static_cast<double>(components), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// Building the form is not timed but takes longer than freeing it: a fixed
// number of iterations keeps the run short.
BENCHMARK(BM_DestroyForm)->Arg(1000)->Arg(10000)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qvn
