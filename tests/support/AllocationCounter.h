#pragma once
// Counts heap allocations made through operator new in a test program that links
// AllocationCounter.cpp (it replaces the global operator new), so a test can check that a steady
// step or frame makes none: take the count before and after.

namespace testsupport {
long AllocationCount();
}
