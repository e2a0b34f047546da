#pragma once

// Heap allocations made so far by this program. Linking AllocationCounter.cpp replaces the global
// operator new and the C allocator's entry points with ones that count.
long allocationCount();
