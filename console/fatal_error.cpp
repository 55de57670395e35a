/*
 * Reports a condition that stops the run, then ends it. Statements leave their locus in one shared
 * state object; runtime_error() and os_error() show it, close the registered units, send the
 * report piece by piece to the sink or standard error, and finish in end_run(). generate_error()
 * only picks the text.
 */
#include "console/fatal_error.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <stdexcept>
#include <string>

#include "console/error_messages.h"

namespace dilemma {

namespace {

struct statement_locus {
  source_line where;
  unit_number unit = unit_number::none;
};

// Everything the fatal path remembers during a run, in one object. A report
// can start from anywhere in the program, so it lives at namespace scope;
// reset_fatal_state() puts back all but the handler and the sink, which
// their harness owns.
struct fatal_state {
  statement_locus locus;
  bool report_begun = false;
  end_run_handler on_end = nullptr;
  report_sink sink = nullptr;
  std::array<closable_unit*, max_registered_units> units{};
};

// constinit rules out run-time initialisation, so the state is ready even for another file's
// static constructors.
constinit fatal_state fatal{};

// Report pieces go straight to the operating system; a failure to write them
// is ignored, the report simply goes on.
void emit(std::string_view text) {
  if (fatal.sink != nullptr) {
    fatal.sink(text);
    return;
  }
  // write() may take only part of the text, so the rest is offered again; a result of zero also
  // stops the loop, which could otherwise spin forever.
  while (!text.empty()) {
    ssize_t written = ::write(STDERR_FILENO, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    text.remove_prefix(static_cast<size_t>(written));
  }
}

void emit(message_id id) { emit(message_text(id)); }

void emit_integer(int value) {
  std::array<char, 16> digits{};
  auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
  emit(std::string_view(digits.data(), static_cast<size_t>(result.ptr - digits.data())));
}

void recursion_check() {
  // A unit that fails inside close_for_report() can come back here: the flag is already set, so
  // the run ends with status 4 and no second report.
  if (fatal.report_begun) end_run(exit_status::nested_error);
  fatal.report_begun = true;
}

void show_locus() {
  const statement_locus locus = fatal.locus;
  if (locus.where.line != 0 && locus.where.file != nullptr) {
    emit(message_id::locus_line);
    emit_integer(locus.where.line);
    emit(message_id::locus_file);
    emit(locus.where.file);
    if (locus.unit != unit_number::none) {
      emit(message_id::locus_unit);
      emit_integer(static_cast<int>(locus.unit));
      emit(")");
    }
    emit("\n");
  }
  emit(message_id::traceback);
  emit("\n");
}

void close_units() {
  // Slot order matters: console_run registers its writer first, so an open record is finished
  // before pending bytes go out.
  for (closable_unit* unit : fatal.units) {
    if (unit != nullptr) unit->close_for_report();
  }
}

}  // namespace

void enter_statement(source_line where, unit_number unit) {
  fatal.locus = statement_locus{where, unit};
}

void leave_statement() { fatal.locus = statement_locus{}; }

void generate_error(error_condition condition, std::string_view message) {
  if (!message.empty()) runtime_error(message);
  switch (condition) {
    case error_condition::end_of_file:
      runtime_error(message_text(message_id::end_of_file));
    case error_condition::os_failure:
      // errno must still be that of the refused call.
      runtime_error(std::strerror(errno));
    case error_condition::bad_value:
      runtime_error(message_text(message_id::bad_value));
    case error_condition::input_line_too_long:
      runtime_error(message_text(message_id::input_line_too_long));
    case error_condition::output_record_too_long:
      runtime_error(message_text(message_id::output_record_too_long));
  }
  runtime_error(message_text(message_id::bad_value));
}

void runtime_error(std::string_view message) {
  recursion_check();
  show_locus();
  close_units();
  emit(message_id::runtime_error_label);
  emit(message);
  emit("\n");
  end_run(exit_status::runtime_error);
}

void os_error(std::string_view message) {
  // Saved first, because closing the units may change errno before its text is written.
  const int system_error = errno;
  recursion_check();
  close_units();
  show_locus();
  emit(message_id::os_error_label);
  emit(std::strerror(system_error));
  emit("\n");
  emit(message);
  emit("\n");
  end_run(exit_status::os_error);
}

// _exit() runs no destructors or atexit handlers, so the reports call close_units() before coming
// here.
void end_run(exit_status status) {
  if (fatal.on_end != nullptr) fatal.on_end(status);
  ::_exit(static_cast<int>(status));
}

void set_end_run_handler(end_run_handler handler) { fatal.on_end = handler; }

void set_report_sink(report_sink sink) { fatal.sink = sink; }

void register_unit(closable_unit* unit) {
  // The first free slot is taken, so a unit that fills a gap is closed before those in later
  // slots.
  for (closable_unit*& slot : fatal.units) {
    if (slot == nullptr) {
      slot = unit;
      return;
    }
  }
  throw std::logic_error("register_unit: every one of the " +
                         std::to_string(max_registered_units) + " unit slots is taken");
}

void unregister_unit(closable_unit* unit) {
  // Must run before the unit is destroyed, or a later report would call through a dangling
  // pointer.
  for (closable_unit*& slot : fatal.units) {
    if (slot == unit) slot = nullptr;
  }
}

void reset_fatal_state() {
  fatal.locus = statement_locus{};
  fatal.report_begun = false;
  fatal.units.fill(nullptr);
}

}  // namespace dilemma
