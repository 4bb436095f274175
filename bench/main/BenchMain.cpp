// The main of every benchmark program. The game installs the match floor's
// hooks at start-up before any match code runs; the benchmarks do the same.
#include "game/shell/MatchHooks.h"

#include <benchmark/benchmark.h>

int main(int argc, char **argv)
{
    MatchHooks_Install();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
