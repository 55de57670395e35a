// Parses the fuzz input as the body of a lookup: entry (a, b, c, a table,
// an opening and a label) and checks what comes of it
// (family_entry_fuzz.h).

#include <cstddef>
#include <cstdint>

#include "tests/fuzz/family_entry_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dilemma::fuzz::check_family_entry("lookup:", data, size);
  return 0;
}
