/*
 * Maps menu codes to the text shown for them. One lookup feeds both the menu, which lists the
 * codes in order and reads an answer, and the game header, which prints a strategy's long name.
 * Strategy texts come from the registry's rows, while the history listing's entry is held here.
 */
#include "driver/catalogue.h"

#include <array>
#include <cstring>

#include "console/input_values.h"
#include "console/require.h"
#include "driver/separators.h"
#include "strategies/strategy_registry.h"

namespace dilemma {

namespace {

constexpr catalogue_entry history_listing = {
    "(10) Print Player1 and Player2 all the previous choices", ""};

constexpr size_t long_name_width = 80;

}  // namespace

catalogue_entry catalogue_entry_for(int32_t code) {
  DILEMMA_REQUIRE(code >= first_menu_code && code <= last_menu_code);
  // Tested before rule_row(), because this code stands for a listing and not for a strategy.
  if (code == history_listing_code) return history_listing;
  const strategy_row& row = rule_row(code);
  return {row.menu_line, row.long_name};
}

void choose_strategy(console_io& io, int32_t& code) {
  for (int32_t c = first_menu_code; c <= last_menu_code; ++c) {
    write_text_record(io.out, catalogue_entry_for(c).menu_line);
  }
  write_text_record(io.out, short_separator);
  read_integer_value(io.in, code);
}

void print_strategy_result(record_writer& out, int32_t code) {
  DILEMMA_REQUIRE(code >= first_menu_code && code <= last_menu_code &&
                  code != history_listing_code);
  std::array<char, long_name_width> field;
  // Blanks go in first and the name over them, so a 20-character name is followed by 60 blanks.
  field.fill(' ');
  std::string_view name = catalogue_entry_for(code).long_name;
  std::memcpy(field.data(), name.data(), name.size());
  out.init_write();
  out.transfer_character(field.data(), static_cast<int32_t>(field.size()));
  out.write_record();
}

}  // namespace dilemma
