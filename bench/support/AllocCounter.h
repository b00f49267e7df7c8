#pragma once
// Counts heap allocations made through operator new in a benchmark binary (link
// AllocCounter.cpp into it), so a benchmark can report allocations per steady-state frame.
#include <atomic>
#include <cstdint>

namespace tx::bench {
uint64_t allocationCount();
}
