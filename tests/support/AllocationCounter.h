#pragma once

#include <cstddef>

// Heap allocations made by this program. Linking AllocationCounter.cpp replaces the global operator
// new and the C allocator's entry points with ones that count and measure.

// Allocations made so far.
long allocationCount();

// The largest single request since the last call to forgetLargestAllocation() (or since the start).
std::size_t largestAllocation();
void forgetLargestAllocation();
