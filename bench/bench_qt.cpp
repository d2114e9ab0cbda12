// Opening the program form (create, convert, show) with windows against the
// same without: the Qt backend may take at most twice the headless open.
// What the window system alone costs for the same window is measured too:
// the form's widgets built once, the window hidden and shown again and its
// events processed; no open can be cheaper than that.
// Runs under an X server of its own (Xvfb).

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "gui/ConditionForm.h"
#include "gui/qt/Backend.h"
#include "support/XvfbDisplay.h"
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

void BM_OpenJobForm_Headless(benchmark::State& state)
{
    UseFixedCodePage();
    for (auto _ : state) {
        auto* form = qvn::NewForm<qvn::test::TfrmConditionJob>(nullptr);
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
        auto* form = qvn::NewForm<qvn::test::TfrmConditionJob>(nullptr);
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
    auto* form = qvn::NewForm<qvn::test::TfrmConditionJob>(nullptr);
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

}  // namespace
