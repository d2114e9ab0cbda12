#pragma once
// Guards for process-wide state a test changes: each takes the state as it
// finds it and puts it back when it goes out of scope, so a failing
// assertion cannot leave the change behind for the tests that follow.
// (Environment variables: ScopedEnv in TempDir.h.)

#include "platform/DateTime.h"
#include "platform/FormatSettings.h"
#include "vcl/Application.h"
#include "vcl/TextMetrics.h"

namespace qvn::test {

// The process format settings; change them through Settings().
class ScopedFormatSettings {
public:
    ScopedFormatSettings() : saved_(ProcessFormatSettings()) {}
    ~ScopedFormatSettings() { ProcessFormatSettings() = saved_; }
    ScopedFormatSettings(const ScopedFormatSettings&) = delete;
    ScopedFormatSettings& operator=(const ScopedFormatSettings&) = delete;
    FormatSettings& Settings() { return ProcessFormatSettings(); }

private:
    FormatSettings saved_;
};

// The process code page; Set changes it as often as the test needs.
class ScopedProcessCodePage {
public:
    ScopedProcessCodePage();
    explicit ScopedProcessCodePage(int codePage);
    ~ScopedProcessCodePage();
    ScopedProcessCodePage(const ScopedProcessCodePage&) = delete;
    ScopedProcessCodePage& operator=(const ScopedProcessCodePage&) = delete;
    void Set(int codePage);

private:
    int saved_;
};

// A pinned clock; the system clock comes back afterwards.
class ScopedClock {
public:
    explicit ScopedClock(ClockFunction clock) { SetClock(clock); }
    ~ScopedClock() { SetClock(nullptr); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;
};

// Installed text metrics; the headless ones come back afterwards.
class ScopedTextMetrics {
public:
    explicit ScopedTextMetrics(const ITextMetrics* metrics) { SetTextMetrics(metrics); }
    ~ScopedTextMetrics() { SetTextMetrics(nullptr); }
    ScopedTextMetrics(const ScopedTextMetrics&) = delete;
    ScopedTextMetrics& operator=(const ScopedTextMetrics&) = delete;
};

// The application's title.
class ScopedApplicationTitle {
public:
    explicit ScopedApplicationTitle(const AnsiString& title) : saved_(Application->Title()) { Application->SetTitle(title); }
    ~ScopedApplicationTitle() { Application->SetTitle(saved_); }
    ScopedApplicationTitle(const ScopedApplicationTitle&) = delete;
    ScopedApplicationTitle& operator=(const ScopedApplicationTitle&) = delete;

private:
    AnsiString saved_;
};

// The application's OnException handler.
class ScopedExceptionHandler {
public:
    explicit ScopedExceptionHandler(TExceptionEvent handler) : saved_(Application->OnException)
    {
        Application->OnException = std::move(handler);
    }
    ~ScopedExceptionHandler() { Application->OnException = saved_; }
    ScopedExceptionHandler(const ScopedExceptionHandler&) = delete;
    ScopedExceptionHandler& operator=(const ScopedExceptionHandler&) = delete;

private:
    TExceptionEvent saved_;
};

}  // namespace qvn::test
