#pragma once
// A test executable that links failingnew.cpp has its own global operator
// new: once armed, it counts the allocations of every thread and fails one
// of them with std::bad_alloc, as a machine out of memory would. Only that
// one fails; those after it succeed again. What Qt's libraries allocate
// themselves is neither counted nor failed.

#include <cstddef>

namespace testing_support
{

// Fails the nth allocation from now on (1 the next one); 0 fails none but
// counts all the same.
void failAllocation(std::size_t nth);
// Stops counting and failing.
void disarmAllocations();
// The allocations counted since the last arming.
std::size_t allocationsCounted();
// Whether the allocation to fail came since the last arming.
bool allocationFailed();

} // namespace testing_support
