#pragma once
// Counts heap allocations of this test binary while counting is on. The
// replacement operator new lives in allocation_counter.cpp, apart from the
// code that allocates, so the compiler pairs nothing across it.

namespace test {

class AllocationCounter {
 public:
  AllocationCounter();  // starts counting from 0
  ~AllocationCounter();
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;
  long count() const;
};

}  // namespace test
