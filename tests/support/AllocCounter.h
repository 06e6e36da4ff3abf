#pragma once
// Counts heap allocations made through the global operator new (test and benchmark programs
// only). Used to prove that a steady frame allocates nothing.
#include <cstdint>

namespace wg::test {

uint64_t AllocationCount();

// Allocations made between construction and Count().
class AllocationScope {
public:
    AllocationScope() : _start(AllocationCount()) {}
    uint64_t Count() const { return AllocationCount() - _start; }

private:
    uint64_t _start;
};

} // namespace wg::test
