// Start-up cost of the contract registrations: the registries' own start-up without any registration
// against the same start-up with the eleven modules registered (2,659 calls, 1,189 classes), then
// each module alone and the release at unload.
//
// Run: build/bin/contracts_bench --benchmark_min_time=0.5

#include "contracts/ContractRegistration.h"
#include "platform/soap/TInvokableClassRegistry.h"
#include "platform/soap/TRemotableTypeRegistry.h"

#include <benchmark/benchmark.h>

using namespace zarno;

namespace {

// Settings come from the process environment, so every benchmark that calls this sees the same
// settings for a given launch.
contracts::ContractSettings settings()
{
    return contracts::ContractSettings::fromEnvironment();
}

// Baseline: both registries are built and destroyed each iteration with nothing registered, and
// DoNotOptimize on their call lists keeps the construction from being dropped.
void startupWithoutRegistrations(benchmark::State& state)
{
    for (auto _ : state) {
        soap::TInvokableClassRegistry interfaces;
        soap::TRemotableTypeRegistry types;
        benchmark::DoNotOptimize(interfaces.calls().data());
        benchmark::DoNotOptimize(types.calls().data());
    }
}
BENCHMARK(startupWithoutRegistrations)->Unit(benchmark::kMicrosecond);

void startupWithRegistrations(benchmark::State& state)
{
    // Read once before the loop so the environment lookup is not part of the timed start-up.
    const contracts::ContractSettings s = settings();
    for (auto _ : state) {
        soap::TInvokableClassRegistry interfaces;
        soap::TRemotableTypeRegistry types;
        contracts::registerAll(interfaces, types, s);
        benchmark::DoNotOptimize(types.classCount());
    }
    // The calls counter is set as a constant, not read back from the registries.
    state.counters["calls"] = 2659;
}
BENCHMARK(startupWithRegistrations)->Unit(benchmark::kMicrosecond);

void registerOneModule(benchmark::State& state)
{
    // The range argument selects the module; DenseRange(0, 10) below runs indexes 0 through 10,
    // one run per module.
    const contracts::ModuleDescription& module = contracts::module(std::size_t(state.range(0)));
    const contracts::ContractSettings s = settings();
    state.SetLabel(module.name);
    for (auto _ : state) {
        soap::TInvokableClassRegistry interfaces;
        soap::TRemotableTypeRegistry types;
        contracts::registerModule(module, interfaces, types, s);
        benchmark::DoNotOptimize(types.classCount());
    }
}
BENCHMARK(registerOneModule)->DenseRange(0, 10)->Unit(benchmark::kMicrosecond);

void registerAndReleaseProcessRegistries(benchmark::State& state)
{
    for (auto _ : state) {
        // The no-argument forms work on the process-wide registries, and releasing inside the loop
        // puts the unload cost in each timed round.
        contracts::registerAll();
        contracts::releaseAll();
    }
}
BENCHMARK(registerAndReleaseProcessRegistries)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
