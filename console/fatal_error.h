#ifndef DILEMMA_CONSOLE_FATAL_ERROR_H_
#define DILEMMA_CONSOLE_FATAL_ERROR_H_

// How a run ends. No read or write ever returns a failure to the game: a
// statement that cannot go on ends the whole run from where it stands, with a
// short report on standard error and one of the statuses below.
//
// Every input or output statement brackets itself with enter_statement() and
// leave_statement(), so that a report can name the statement in progress:
//
//   At line 42 of file driver/catalogue.cpp (Unit 5)
//   Traceback: not available, compile with -g and run the program under gdb to get one
//   Dilemma runtime error: Bad integer for item 1 in list input

#include <string_view>

#include "console/source_line.h"

namespace dilemma {

enum class exit_status : int {
  normal = 0,         // the user declined another game
  os_error = 1,       // memory could not be obtained
  runtime_error = 2,  // a read or write could not go on
  nested_error = 4,   // a second fatal condition while reporting the first
};

// What went wrong, for generate_error() to pick the message by.
enum class error_condition {
  end_of_file,
  os_failure,  // the operating system refused a read or a write
  bad_value,
  input_line_too_long,
  output_record_too_long,
};

// Console unit numbers as the report shows them.
enum class unit_number : int {
  none = -1,  // no statement in progress
  input = 5,
  output = 6,
};

// Marks the statement in progress (its source line and console unit) and
// clears it again when the statement has completed.
void enter_statement(source_line where, unit_number unit);
void leave_statement();

// Picks the message for `condition` (the supplied text when not empty; for
// os_failure the operating system's text for errno; otherwise the condition's
// fixed message) and ends the run through runtime_error().
[[noreturn]] void generate_error(error_condition condition, std::string_view message = {});

// Writes the run-time error report and ends the run with status 2.
[[noreturn]] void runtime_error(std::string_view message);

// Writes the operating-system error report ("Operating system error: " and
// the system's text for errno, then `message`) and ends the run with status 1.
[[noreturn]] void os_error(std::string_view message);

// The one way out of a run. By default the process exits with `status`;
// an in-process harness (tests, fuzzers) may install a handler that unwinds
// instead. The handler must not return.
[[noreturn]] void end_run(exit_status status);
using end_run_handler = void (*)(exit_status status);
void set_end_run_handler(end_run_handler handler);

// Where report text goes: standard error by default. A harness may capture it.
using report_sink = void (*)(std::string_view text);
void set_report_sink(report_sink sink);

// A console unit that has something to finish when a report closes the units
// (an open output record, pending output bytes). Units register themselves
// for the lifetime of the run; close_for_report() must not throw.
class closable_unit {
 public:
  virtual ~closable_unit() = default;
  virtual void close_for_report() = 0;
};

// At most this many units are registered at once.
constexpr int max_registered_units = 4;

// Registers `unit`. Throws std::logic_error when max_registered_units are
// already registered: a program that needs more must make room for them.
void register_unit(closable_unit* unit);
void unregister_unit(closable_unit* unit);

// Forgets that a report has begun, the statement in progress and every
// registered unit. For harnesses that run many sessions in one process.
void reset_fatal_state();

}  // namespace dilemma

#endif  // DILEMMA_CONSOLE_FATAL_ERROR_H_
