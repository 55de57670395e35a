// Feeds the fuzz input to read_character_value until the run ends. The
// variable is exactly as long as the length passed (1 to 16, from the input),
// so a store beyond it is caught by the address sanitizer; the end must be a
// well-formed run-time error report.

#include <cstdint>
#include <memory>

#include "console/input_values.h"
#include "tests/fuzz/fuzz_support.h"

using namespace dilemma;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int32_t length = 9;
  if (size > 0) {
    length = 1 + data[0] % 16;
    ++data;
    --size;
  }
  std::unique_ptr<char[]> value(new char[static_cast<size_t>(length)]);
  fuzz::read_until_end(data, size,
                       [&](input_unit& in) { read_character_value(in, value.get(), length); });
  return 0;
}
