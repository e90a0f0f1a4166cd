/*
 * Replaces the C allocation functions with versions that forward to glibc's __libc_ entry points
 * and bump thread-local counters while counting is on. A Scope's constructor zeroes both counts
 * and turns counting on, its destructor turns it off, and the accessors read the counts. The hooks
 * are compiled in only for glibc builds without the address or thread sanitizer; otherwise
 * isAvailable reports false and the counts stay zero.
 */
#include "AllocationCounter.h"

#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Defining the macro here, before the glibc check below, keeps the hooks off whenever a sanitizer
// supplies its own allocator.
#define WENDREL_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define WENDREL_COUNT_ALLOCATIONS 0
#endif
#endif

#if ! defined(WENDREL_COUNT_ALLOCATIONS) && defined(__GLIBC__)
// The hooks need glibc's __libc_ functions to forward to, so any other C library leaves counting
// off.
#define WENDREL_COUNT_ALLOCATIONS 1
#elif ! defined(WENDREL_COUNT_ALLOCATIONS)
#define WENDREL_COUNT_ALLOCATIONS 0
#endif

namespace
{
// Initial-exec thread locals in the executable: reading them never allocates.
thread_local bool counting = false;
thread_local std::size_t allocationCount = 0;
thread_local std::size_t freeCount = 0;
} // namespace

#if WENDREL_COUNT_ALLOCATIONS
extern "C"
{
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
    void* __libc_memalign (std::size_t, std::size_t);
    void __libc_free (void*);

    void* malloc (std::size_t size)
    {
        if (counting)
            ++allocationCount;
        return __libc_malloc (size);
    }

    void* calloc (std::size_t n, std::size_t size)
    {
        if (counting)
            ++allocationCount;
        return __libc_calloc (n, size);
    }

    void* realloc (void* p, std::size_t size)
    {
        if (counting)
            ++allocationCount;
        // Each realloc counts as one allocation, whether it grows, shrinks or is given a null
        // pointer.
        return __libc_realloc (p, size);
    }

    void* memalign (std::size_t alignment, std::size_t size)
    {
        if (counting)
            ++allocationCount;
        return __libc_memalign (alignment, size);
    }

    void* aligned_alloc (std::size_t alignment, std::size_t size)
    {
        if (counting)
            ++allocationCount;
        // aligned_alloc goes through the same memalign entry point, with its arguments unchanged.
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** result, std::size_t alignment, std::size_t size)
    {
        if (counting)
            ++allocationCount;
        *result = __libc_memalign (alignment, size);
        // posix_memalign reports failure by its return value rather than errno, and a null result
        // for size zero counts as success.
        return *result != nullptr || size == 0 ? 0 : 12; // ENOMEM
    }

    void free (void* p)
    {
        // free of a null pointer does nothing and is not counted, so the frees can be matched
        // against the allocations.
        if (counting && p != nullptr)
            ++freeCount;
        __libc_free (p);
    }
}
#endif

bool AllocationCounter::isAvailable() noexcept
{
    return WENDREL_COUNT_ALLOCATIONS != 0;
}

AllocationCounter::Scope::Scope() noexcept
{
    // Counts restart with every scope, and any scope's destructor stops counting for the whole
    // thread, so scopes on one thread should not nest.
    allocationCount = 0;
    freeCount = 0;
    counting = true;
}

AllocationCounter::Scope::~Scope() { counting = false; }

std::size_t AllocationCounter::Scope::allocations() const noexcept { return allocationCount; }
std::size_t AllocationCounter::Scope::frees() const noexcept { return freeCount; }
