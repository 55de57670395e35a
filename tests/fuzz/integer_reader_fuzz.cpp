// Feeds the fuzz input to read_integer_value until the run ends. Every value
// stored must lie in -2147483647..2147483647, and the end must be a well-formed
// run-time error report.

#include <cstdint>
#include <cstdlib>

#include "console/input_values.h"
#include "tests/fuzz/fuzz_support.h"

using namespace dilemma;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::read_until_end(data, size, [](input_unit& in) {
    int32_t value = INT32_MIN;  // never stored by a read: marks a null value
    read_integer_value(in, value);
    if (value != INT32_MIN && (value < -2147483647 || value > 2147483647)) std::abort();
  });
  return 0;
}
