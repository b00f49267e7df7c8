#pragma once
// Counts heap allocations made in a benchmark binary (link AllocCounter.cpp into it), so a
// benchmark can report allocations per steady-state frame. Counted at malloc, calloc, realloc
// and the aligned forms, so C libraries' allocations count as well as operator new's (under a
// sanitizer, which owns malloc, only operator new is counted).
#include <atomic>
#include <cstdint>

namespace tx::bench {
uint64_t allocationCount();
/// While on, every allocation prints its call stack to stderr: finds what allocates in a
/// frame that should not (symbols need -rdynamic or addr2line).
void traceAllocations(bool on);
}
