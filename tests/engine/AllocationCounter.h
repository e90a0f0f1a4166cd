#pragma once

#include <cstddef>

/** Counts heap allocations and frees made by the current thread while a scope
    is open. The test binary replaces malloc and friends (which operator new
    uses too) with versions that forward to the C library and count; other
    threads and code outside a scope are never counted. Unavailable under the
    sanitizers, which own the allocator themselves. */
struct AllocationCounter
{
    static bool isAvailable() noexcept;

    struct Scope
    {
        Scope() noexcept;
        ~Scope();
        std::size_t allocations() const noexcept;
        std::size_t frees() const noexcept;
    };
};
