#include "support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// Both the C++ operators and the C allocator are counted and measured: the toolkit's heap blocks take their
// memory straight from malloc. The C functions forward to the C library's own entry points.
extern "C"
{
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
    void* __libc_memalign (std::size_t, std::size_t);
    void __libc_free (void*);
}

namespace
{
std::atomic<long> allocations { 0 };
std::atomic<std::size_t> largest { 0 };

void counted (std::size_t size)
{
    allocations.fetch_add (1, std::memory_order_relaxed);
    std::size_t seen = largest.load (std::memory_order_relaxed);
    while (size > seen && ! largest.compare_exchange_weak (seen, size, std::memory_order_relaxed))
    {}
}
} // namespace

long allocationCount()
{
    return allocations.load();
}

std::size_t largestAllocation()
{
    return largest.load();
}

void forgetLargestAllocation()
{
    largest.store (0);
}

extern "C"
{
    void* malloc (std::size_t size)
    {
        counted (size);
        return __libc_malloc (size);
    }
    void* calloc (std::size_t count, std::size_t size)
    {
        counted (count * size);
        return __libc_calloc (count, size);
    }
    void* realloc (void* p, std::size_t size)
    {
        counted (size);
        return __libc_realloc (p, size);
    }
    void* aligned_alloc (std::size_t alignment, std::size_t size)
    {
        counted (size);
        return __libc_memalign (alignment, size);
    }
    int posix_memalign (void** out, std::size_t alignment, std::size_t size)
    {
        counted (size);
        *out = __libc_memalign (alignment, size);
        return *out != nullptr ? 0 : 12; // ENOMEM
    }
    void* memalign (std::size_t alignment, std::size_t size)
    {
        counted (size);
        return __libc_memalign (alignment, size);
    }
    void free (void* p)
    {
        __libc_free (p);
    }
}

void* operator new (std::size_t size)
{
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void* operator new[] (std::size_t size)
{
    return operator new (size);
}
void operator delete (void* p) noexcept
{
    std::free (p);
}
void operator delete[] (void* p) noexcept
{
    std::free (p);
}
void operator delete (void* p, std::size_t) noexcept
{
    std::free (p);
}
void operator delete[] (void* p, std::size_t) noexcept
{
    std::free (p);
}
