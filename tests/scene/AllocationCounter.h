#pragma once

// Heap allocations made so far by this program. Linking AllocationCounter.cpp replaces the global
// operator new with one that counts.
long allocationCount();
