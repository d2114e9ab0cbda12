// Opening the payable job form (create, convert, show) with windows, against
// what the window system alone costs for the same window: the form's
// widgets built once, the window hidden and shown again and its events
// processed. No open can be cheaper than that floor; the goal is at most
// twice it. The headless open is measured for comparison.
// BM_IdleWindow_CpuPercent: the CPU an idle shown form takes while its
// window's loop runs for a few seconds; the goal is at most 1%.
// Runs under an X server of its own (Xvfb).

#include <QApplication>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

#include <cstdlib>
#include <memory>

#include "gui/qt/Backend.h"
#include "gui/qt/Run.h"
#include "support/XvfbDisplay.h"
#include "job/VKLB58CF.h"
#include "vcl/Application.h"

namespace {

// One X server and one Qt application for the whole run.
struct QtSession {
    QtSession()
    {
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        app = std::make_unique<QApplication>(argc, argv);
    }
    qvn::test::XvfbDisplay display;
    int argc = 1;
    char name[9] = "bench_qt";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> app;
};

QtSession& Session()
{
    static QtSession session;
    return session;
}

void UseFixedCodePage() { setenv("QVN_ACP", "936", 1); }

// The form a person opens: the payable job form, as its module builds it.
qvn::TfrmVKLB58* NewJobForm() { return qvn::NewForm<qvn::TfrmVKLB58>(nullptr); }

void BM_OpenJobForm_Headless(benchmark::State& state)
{
    UseFixedCodePage();
    for (auto _ : state) {
        auto* form = NewJobForm();
        form->Show();
        qvn::Application->ProcessMessages();
        qvn::FreeComponent(form);
    }
}
BENCHMARK(BM_OpenJobForm_Headless)->Unit(benchmark::kMicrosecond);

void BM_OpenJobForm_Qt(benchmark::State& state)
{
    UseFixedCodePage();
    Session();
    qvn::qt::TQtBackend backend;
    for (auto _ : state) {
        auto* form = NewJobForm();
        backend.Attach(*form);
        form->Show();
        backend.AfterInput();
        QApplication::processEvents();
        qvn::FreeComponent(form);
    }
}
BENCHMARK(BM_OpenJobForm_Qt)->Unit(benchmark::kMicrosecond);

void BM_ReshowBuiltWindow_Qt(benchmark::State& state)
{
    UseFixedCodePage();
    Session();
    qvn::qt::TQtBackend backend;
    auto* form = NewJobForm();
    backend.Attach(*form);
    form->Show();
    backend.AfterInput();
    QApplication::processEvents();
    QWidget* window = backend.WidgetOf(form);
    for (auto _ : state) {
        window->hide();
        window->show();
        QApplication::processEvents();
    }
    qvn::FreeComponent(form);
}
BENCHMARK(BM_ReshowBuiltWindow_Qt)->Unit(benchmark::kMicrosecond);

double ProcessCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

void BM_IdleWindow_CpuPercent(benchmark::State& state)
{
    UseFixedCodePage();
    Session();
    constexpr int kSettleMs = 500;
    constexpr int kIdleMs = 3000;
    double percent = 0;
    for (auto _ : state) {
        auto* form = NewJobForm();
        const qvn::TControlLink alive = form->Link();
        double cpuAtStart = 0;
        std::chrono::steady_clock::time_point wallAtStart;
        QTimer::singleShot(kSettleMs, [&] {
            cpuAtStart = ProcessCpuSeconds();
            wallAtStart = std::chrono::steady_clock::now();
        });
        QTimer::singleShot(kSettleMs + kIdleMs, [&] {
            const double cpu = ProcessCpuSeconds() - cpuAtStart;
            const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallAtStart).count();
            percent = 100.0 * cpu / wall;
            if (alive) form->Close();
        });
        qvn::qt::RunFormInQt(*form);
        if (alive) qvn::FreeComponent(form);
    }
    state.counters["CpuPercent"] = percent;
}
BENCHMARK(BM_IdleWindow_CpuPercent)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
