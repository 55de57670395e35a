// Parses the fuzz input as the body of an fsm: entry (a machine's
// transitions, start, opening and label) and checks what comes of it
// (family_entry_fuzz.h).

#include <cstddef>
#include <cstdint>

#include "tests/fuzz/family_entry_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dilemma::fuzz::check_family_entry("fsm:", data, size);
  return 0;
}
