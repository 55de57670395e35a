/*
 * Adds up table sizes and refuses a run whose tables exceed the memory available. require_memory()
 * takes one measurement, has memory_shortfall() compare and word the complaint, and throws it or
 * returns what is left. The arithmetic saturates at unlimited_bytes, so a huge request cannot wrap
 * round to a small one that seems to fit.
 */
#include "research/simulation/memory_need.h"

#include <algorithm>

#include "research/setup/usage_error.h"

namespace dilemma {

uint64_t bytes_times(uint64_t a, uint64_t b) {
  uint64_t product = 0;
  return __builtin_mul_overflow(a, b, &product) ? unlimited_bytes : product;
}

uint64_t bytes_times(uint64_t a, uint64_t b, uint64_t c) {
  // A saturated first product stays saturated for any c but 0, which gives 0.
  return bytes_times(bytes_times(a, b), c);
}

uint64_t bytes_plus(uint64_t a, uint64_t b) {
  uint64_t sum = 0;
  return __builtin_add_overflow(a, b, &sum) ? unlimited_bytes : sum;
}

std::string count_text(uint64_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string size_text(uint64_t bytes) {
  if (bytes == unlimited_bytes) return "more than 18 EB";
  if (bytes < 1000) return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
  static constexpr const char* units[] = {"kB", "MB", "GB", "TB", "PB", "EB"};
  size_t unit = 0;
  uint64_t scale = 1000;
  while (unit + 1 < std::size(units) && bytes / scale >= 1000) {
    scale *= 1000;
    ++unit;
  }
  // Tenths of the unit below 10 of it, whole units above.
  const uint64_t step = bytes / scale < 10 ? scale / 10 : scale;
  const uint64_t rest = bytes % step;
  const uint64_t steps = bytes / step + (rest >= step - rest ? 1 : 0);  // half up
  // Steps become tenths: a step is one tenth below 10 units and ten tenths above. 1250000000 bytes
  // has scale 10^9 and step 10^8; 12 steps and a half round up to 13, giving "1.3 GB".
  const uint64_t tenths = steps * (step * 10 / scale);
  // Rounding may reach 1000 of the unit: the next unit's 1.
  if (tenths >= 10000 && unit + 1 < std::size(units)) return std::string("1 ") + units[unit + 1];
  std::string text = std::to_string(tenths / 10);
  // 9960 bytes rounds to 100 tenths and prints as "10 kB", without a decimal.
  if (tenths < 100 && tenths % 10 != 0) text += "." + std::to_string(tenths % 10);
  return text + " " + units[unit];
}

std::string memory_shortfall(const std::vector<memory_table>& tables,
                             const memory_available& available) {
  uint64_t total = 0;
  const memory_table* largest = nullptr;
  for (const memory_table& table : tables) {
    total = bytes_plus(total, table.bytes);
    if (largest == nullptr || table.bytes > largest->bytes) largest = &table;
  }
  if (largest == nullptr || total <= available.bytes) return "";
  const std::string need = size_text(largest->bytes);
  const std::string all = size_text(total);
  std::string problem = largest->name + " needs " + need;
  // The texts are compared, not the bytes, so a sum that rounds to the same size is not repeated.
  if (all != need) problem += " (" + all + " with the run's other tables)";
  return problem + "; this process can have at most " + size_text(available.bytes) +
         " (" + available.bound + ")";
}

uint64_t require_memory(const std::vector<memory_table>& tables) {
  const memory_available available = available_memory();
  const std::string problem = memory_shortfall(tables, available);
  if (!problem.empty()) throw out_of_memory(problem);
  if (available.bytes == unlimited_bytes) return unlimited_bytes;
  uint64_t total = 0;
  for (const memory_table& table : tables) total = bytes_plus(total, table.bytes);
  // Cannot go below zero: an empty complaint means the total is within available.bytes.
  return available.bytes - total;
}

}  // namespace dilemma
