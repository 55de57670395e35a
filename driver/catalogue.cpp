#include "driver/catalogue.h"

#include <array>
#include <cstring>

#include "console/input_values.h"
#include "console/require.h"
#include "driver/separators.h"

namespace dilemma {

namespace {

// The texts are the program's own, odd spellings and trailing blanks included.
constexpr std::array<catalogue_entry, last_menu_code> catalogue = {{
    {"(1) ALLD(ALL DEFECT)", "ALLD(always defect)"},
    {"(2) ALLC(ALl COOPERATE)", "ALLC(always corporate)"},
    {"(3) TitforTat(DO WHAT YOUR PARTNER DID LAST TIME)",
     "TitforTat(DO WHAT YOUR PARTNER DID LAST TIME)"},
    {"(4) Pavlov(CHANGE AFTER A 'Loss',Stick After A 'Win' ",
     "Pavlov(CHANGE AFTER A 'Loss',Stick After A 'Win' "},
    {"(5) Tf2T(cooperates except if opponent has DEFECTED 2 consecutive times",
     "Tf2T(COOPERATE except if opponent has defected two consecutive times)"},
    {"(6) Spiteful(Cooprates until opponent has defected,after that,always defects)",
     "Spiteful(Cooprates until opponent has defected,after that,always defects"},
    {"(7) Random Choice(use random number to decide, 50% probability each)",
     "Random Choice(use random number to decide, 50% probability each)"},
    {"(8) Stochastic Strategy(y,p,q)", "Stochastic Strategy with probabilities(y,p,q)"},
    {"(9) Make Choice based on opponent's moves in previous games",
     "Mega Memory,make choice based on opponent all previous moves"},
    {"(10) Print Player1 and Player2 all the previous choices", ""},
    {"(11) TitforTat with Forgiveness(DO WHAT YOUR PARTNER DID LAST TIME)",
     "TitforTat with Forgiveness(DO WHAT YOUR PARTNER DID LAST TIME)"},
}};

constexpr size_t long_name_width = 80;

}  // namespace

const catalogue_entry& catalogue_entry_for(int32_t code) {
  DILEMMA_REQUIRE(code >= first_menu_code && code <= last_menu_code);
  return catalogue[static_cast<size_t>(code - first_menu_code)];
}

void choose_strategy(console_io& io, int32_t& code) {
  for (const catalogue_entry& entry : catalogue) write_text_record(io.out, entry.menu_line);
  write_text_record(io.out, short_separator);
  read_integer_value(io.in, code);
}

void print_strategy_result(record_writer& out, int32_t code) {
  DILEMMA_REQUIRE(code >= first_menu_code && code <= last_menu_code &&
                  code != history_listing_code);
  std::array<char, long_name_width> field;
  field.fill(' ');
  std::string_view name = catalogue_entry_for(code).long_name;
  std::memcpy(field.data(), name.data(), name.size());
  out.init_write();
  out.transfer_character(field.data(), static_cast<int32_t>(field.size()));
  out.write_record();
}

}  // namespace dilemma
