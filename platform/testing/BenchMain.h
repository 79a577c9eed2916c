#pragma once

// The start every benchmark program with widgets shares.

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <functional>

namespace hrb::test {

// The time zone the program sets at its start (without it every "today"
// reads the zone file again), and the offscreen platform unless the caller
// names one.
inline void prepareBenchProcess()
{
    ::setenv("TZ", "JST-9", 1);
    ::tzset();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Runs the benchmarks the command line names in a widget application;
// `finish` lets go of what they kept (widgets go before the application).
inline int runWidgetBenchmarks(int argc, char **argv, const std::function<void()> &finish = {})
{
    prepareBenchProcess();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (finish)
        finish();
    return 0;
}

} // namespace hrb::test
