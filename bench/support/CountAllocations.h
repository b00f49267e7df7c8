#pragma once
// Reports the heap allocations made while it lives as "allocs_per_iter": put one right
// before a benchmark's timed loop (the binary links AllocCounter.cpp).
#include <benchmark/benchmark.h>

#include "bench/support/AllocCounter.h"

namespace tx::bench {

class CountAllocations {
public:
    explicit CountAllocations(benchmark::State& state) : m_state(state), m_before(allocationCount()) {}
    ~CountAllocations() {
        double n = m_state.iterations() > 0 ? static_cast<double>(m_state.iterations()) : 1.0;
        m_state.counters["allocs_per_iter"] = static_cast<double>(allocationCount() - m_before) / n;
    }
    CountAllocations(const CountAllocations&) = delete;
    CountAllocations& operator=(const CountAllocations&) = delete;

private:
    benchmark::State& m_state;
    uint64_t m_before;
};

}  // namespace tx::bench
