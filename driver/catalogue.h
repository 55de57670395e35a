#ifndef DILEMMA_DRIVER_CATALOGUE_H_
#define DILEMMA_DRIVER_CATALOGUE_H_

// The strategy menu: codes 1 to 11, each with its menu line and the long name
// shown in a game's header, from the strategies' rows. Code 10 is not a
// strategy but the history listing.

#include <cstdint>
#include <string_view>

#include "console/console_io.h"

namespace dilemma {

constexpr int32_t first_menu_code = 1;
constexpr int32_t last_menu_code = 11;
constexpr int32_t history_listing_code = 10;

struct catalogue_entry {
  std::string_view menu_line;
  std::string_view long_name;  // empty for the history listing
};

// REQUIRES: first_menu_code <= code <= last_menu_code.
catalogue_entry catalogue_entry_for(int32_t code);

// Writes the 11 menu lines and the 32-hyphen separator, then reads the code
// into `code` unchecked.
void choose_strategy(console_io& io, int32_t& code);

// Writes the long name of `code` as one 80-character item, blank-filled.
// REQUIRES: code is 1 to 9 or 11.
void print_strategy_result(record_writer& out, int32_t code);

}  // namespace dilemma

#endif  // DILEMMA_DRIVER_CATALOGUE_H_
