#include "console/fatal_error.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "console/error_messages.h"

namespace dilemma {

namespace {

struct statement_locus {
  source_line where;
  unit_number unit = unit_number::none;
};

statement_locus current_locus;
bool report_begun = false;
end_run_handler run_end_handler = nullptr;
report_sink report_output = nullptr;
std::array<closable_unit*, 4> registered_units{};

constexpr std::string_view traceback_line =
    "Traceback: not available, compile with -g and run the program under gdb to get one\n";
constexpr std::string_view message_label = "Dilemma runtime error: ";

// Report pieces go straight to the operating system; a failure to write them
// is ignored, the report simply goes on.
void emit(std::string_view text) {
  if (report_output != nullptr) {
    report_output(text);
    return;
  }
  while (!text.empty()) {
    ssize_t written = ::write(STDERR_FILENO, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    text.remove_prefix(static_cast<size_t>(written));
  }
}

void emit_integer(int value) {
  std::array<char, 16> digits{};
  auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
  emit(std::string_view(digits.data(), static_cast<size_t>(result.ptr - digits.data())));
}

void recursion_check() {
  if (report_begun) end_run(exit_status::nested_error);
  report_begun = true;
}

void show_locus() {
  const statement_locus locus = current_locus;
  if (locus.where.line != 0 && locus.where.file != nullptr) {
    emit("At line ");
    emit_integer(locus.where.line);
    emit(" of file ");
    emit(locus.where.file);
    if (locus.unit != unit_number::none) {
      emit(" (Unit ");
      emit_integer(static_cast<int>(locus.unit));
      emit(")");
    }
    emit("\n");
  }
  emit(traceback_line);
}

void close_units() {
  for (closable_unit* unit : registered_units) {
    if (unit != nullptr) unit->close_for_report();
  }
}

}  // namespace

void enter_statement(source_line where, unit_number unit) {
  current_locus = statement_locus{where, unit};
}

void leave_statement() { current_locus = statement_locus{}; }

void generate_error(error_condition condition, std::string_view message) {
  if (!message.empty()) runtime_error(message);
  switch (condition) {
    case error_condition::end_of_file:
      runtime_error(message_text(message_id::end_of_file));
    case error_condition::os_failure:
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
  emit(message_label);
  emit(message);
  emit("\n");
  end_run(exit_status::runtime_error);
}

void os_error(std::string_view message) {
  const int system_error = errno;
  recursion_check();
  close_units();
  show_locus();
  emit("Operating system error: ");
  emit(std::strerror(system_error));
  emit("\n");
  emit(message);
  emit("\n");
  end_run(exit_status::os_error);
}

void end_run(exit_status status) {
  if (run_end_handler != nullptr) run_end_handler(status);
  ::_exit(static_cast<int>(status));
}

void set_end_run_handler(end_run_handler handler) { run_end_handler = handler; }

void set_report_sink(report_sink sink) { report_output = sink; }

void register_unit(closable_unit* unit) {
  for (closable_unit*& slot : registered_units) {
    if (slot == nullptr) {
      slot = unit;
      return;
    }
  }
}

void unregister_unit(closable_unit* unit) {
  for (closable_unit*& slot : registered_units) {
    if (slot == unit) slot = nullptr;
  }
}

void reset_fatal_state() {
  current_locus = statement_locus{};
  report_begun = false;
  registered_units.fill(nullptr);
}

}  // namespace dilemma
