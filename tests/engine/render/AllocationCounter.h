#pragma once
// Counts heap allocations made through operator new in this test program, so a test can check
// that a steady frame makes none.

namespace rendertest {
long AllocationCount();
}
