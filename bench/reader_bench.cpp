// Micro-benchmarks of the three readers and of the record writer, on
// in-memory streams: values read per second for typical and long input
// lines, records written per second to a sink that takes every byte.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "console/input_unit.h"
#include "console/input_values.h"
#include "console/output_unit.h"
#include "console/real_values.h"
#include "console/record_writer.h"
#include "game/match_state.h"

namespace dilemma {
namespace {

// Serves one text over and over, in reads of at most 16384 bytes, so that a
// reader never meets the end of input however often the loop runs.
class repeating_source : public byte_source {
 public:
  explicit repeating_source(std::string text) : text_(std::move(text)) {}

  ssize_t read_some(char* buffer, size_t size) override {
    size_t count = std::min(size, text_.size() - offset_);
    std::memcpy(buffer, text_.data() + offset_, count);
    offset_ = (offset_ + count) % text_.size();
    return static_cast<ssize_t>(count);
  }

 private:
  std::string text_;
  size_t offset_ = 0;
};

class null_sink : public byte_sink {
 public:
  ssize_t write_some(const char*, size_t size) override { return static_cast<ssize_t>(size); }
};

// One line per value; `line` is repeated enough to fill several blocks.
std::string lines_of(const std::string& line) {
  std::string text;
  while (text.size() < 4 * input_unit::block_size) text += line;
  return text;
}

const std::string long_blanks(1 << 20, ' ');

void report(benchmark::State& state, size_t line_length) {
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(line_length));
}

void integer_reader(benchmark::State& state, const std::string& line) {
  repeating_source source(lines_of(line));
  input_unit in(source);
  int32_t value = 0;
  for (auto _ : state) {
    read_integer_value(in, value);
    benchmark::DoNotOptimize(value);
  }
  report(state, line.size());
}

void character_reader(benchmark::State& state, const std::string& line) {
  repeating_source source(lines_of(line));
  input_unit in(source);
  char value[9];
  for (auto _ : state) {
    read_character_value(in, value, sizeof value);
    benchmark::DoNotOptimize(value);
  }
  report(state, line.size());
}

void real_reader(benchmark::State& state, const std::string& line) {
  repeating_source source(lines_of(line));
  input_unit in(source);
  float value = 0;
  for (auto _ : state) {
    read_real_value(in, value);
    benchmark::DoNotOptimize(value);
  }
  report(state, line.size());
}

// Typical: what a user types. Long: a 1 MiB line around the value.
BENCHMARK_CAPTURE(integer_reader, typical, std::string("3\n"));
BENCHMARK_CAPTURE(integer_reader, long, long_blanks + "2147483647 and the rest\n");
BENCHMARK_CAPTURE(character_reader, typical, std::string("y\n"));
BENCHMARK_CAPTURE(character_reader, long, "'" + std::string(1 << 20, 'y') + "'\n");
BENCHMARK_CAPTURE(real_reader, typical, std::string("0.5\n"));
BENCHMARK_CAPTURE(real_reader, long, "0." + std::string(1 << 20, '3') + "e-1\n");

// The round line: thirteen items, the program's most frequent record.
void record_writer_round_line(benchmark::State& state) {
  null_sink sink;
  output_unit unit(sink);
  record_writer out(unit);
  int32_t i = 0;
  for (auto _ : state) {
    out.init_write();
    out.transfer_character("Player1 score=");
    out.transfer_integer(5);
    out.transfer_character("( ");
    out.transfer_character(defect_label.data(), label_length);
    out.transfer_character("),");
    out.transfer_character(" player2 score=");
    out.transfer_integer(0);
    out.transfer_character("( ");
    out.transfer_character(cooperate_label.data(), label_length);
    out.transfer_character(")");
    out.transfer_character(",i=");
    out.transfer_integer(i++ % 10 + 1);
    out.write_record();
  }
  report(state, 68);
}
BENCHMARK(record_writer_round_line);

// The full history listing: 10000 slots of 20 characters as one record.
void record_writer_history(benchmark::State& state) {
  null_sink sink;
  output_unit unit(sink);
  record_writer out(unit);
  const std::string slots(size_t{move_history::slot_count} * move_history::slot_length, ' ');
  for (auto _ : state) {
    out.init_write();
    out.transfer_character_array(slots.data(), move_history::slot_count,
                                 move_history::slot_length);
    out.write_record();
  }
  report(state, slots.size() + 1);
}
BENCHMARK(record_writer_history);

}  // namespace
}  // namespace dilemma

BENCHMARK_MAIN();
