#include "strategies/strategy_registry.h"

#include <array>

#include "strategies/probabilistic.h"
#include "strategies/reactive.h"

namespace dilemma {

namespace {

// Parameters: each reads and writes one field, of the parameters or of the
// memory-one chances among them.

template <float strategy_parameters::*field>
constexpr parameter_row parameter(std::string_view key, std::string_view placeholder) {
  return {key, placeholder, parameter_kind::probability,
          [](const strategy_parameters& s) { return s.*field; },
          [](strategy_parameters& s, float value) { s.*field = value; }};
}

template <float memory_one_probabilities::*field>
constexpr parameter_row chance_parameter(std::string_view key, std::string_view placeholder,
                                         parameter_kind kind = parameter_kind::probability) {
  return {key, placeholder, kind, [](const strategy_parameters& s) { return s.memory_one.*field; },
          [](strategy_parameters& s, float value) { s.memory_one.*field = value; }};
}

constexpr parameter_row opening_parameters[] = {
    {"open", "C|D|random", parameter_kind::opening, nullptr, nullptr},
};

constexpr parameter_row stochastic_parameters[] = {
    parameter<&strategy_parameters::y>("y", "Y"),
    parameter<&strategy_parameters::p>("p", "P"),
    parameter<&strategy_parameters::q>("q", "Q"),
};

constexpr parameter_row forgiveness_parameters[] = {
    parameter<&strategy_parameters::forgive>("forgive", "F"),
};

constexpr parameter_row memory_one_parameters[] = {
    chance_parameter<&memory_one_probabilities::cc>("cc", "A"),
    chance_parameter<&memory_one_probabilities::cd>("cd", "B"),
    chance_parameter<&memory_one_probabilities::dc>("dc", "C"),
    chance_parameter<&memory_one_probabilities::dd>("dd", "D"),
    chance_parameter<&memory_one_probabilities::open>("open", "O", parameter_kind::chance_or_move),
};

// Generosity: the chance of cooperating after the opponent's defection,
// whatever the player's own last move.
constexpr parameter_row generosity_parameters[] = {
    {"g", "G", parameter_kind::probability,
     [](const strategy_parameters& s) { return s.memory_one.cd; },
     [](strategy_parameters& s, float value) { s.memory_one.cd = s.memory_one.dd = value; }},
};

// Whether a rule's moves may depend on a draw.

bool never_draws(const strategy_parameters&) { return false; }
bool always_draws(const strategy_parameters&) { return true; }
bool random_opening_draws(const strategy_parameters& s) {
  return s.opening == opening_choice::random;
}
// It forgives when forgive >= the draw, and a draw may be 0 exactly.
bool forgiveness_draws(const strategy_parameters& s) { return s.forgive != 1.0f; }
bool memory_one_draws(const strategy_parameters& s) {
  const auto uncertain = [](float chance) { return chance != 0.0f && chance != 1.0f; };
  const memory_one_probabilities& m = s.memory_one;
  return uncertain(m.cc) || uncertain(m.cd) || uncertain(m.dc) || uncertain(m.dd) ||
         uncertain(m.open);
}

// The rules in the table's shape.

void plays_nothing(const strategy_context&, const strategy_parameters&, int32_t, int32_t) {}

void play_alld(const strategy_context& c, const strategy_parameters&, int32_t player, int32_t) {
  alld(c.state, player);
}
void play_allc(const strategy_context& c, const strategy_parameters&, int32_t player, int32_t) {
  allc(c.state, player);
}
void play_titfortat(const strategy_context& c, const strategy_parameters&, int32_t player,
                    int32_t i) {
  titfortat(c.state, player, i);
}
void play_pavlov(const strategy_context& c, const strategy_parameters&, int32_t player, int32_t i) {
  pavlov(c.state, player, i);
}
void play_titfortwotats(const strategy_context& c, const strategy_parameters&, int32_t player,
                        int32_t) {
  titfortwotats(c.state, player);
}
void play_spiteful(const strategy_context& c, const strategy_parameters&, int32_t player, int32_t) {
  spiteful(c.state, player);
}
void play_random(const strategy_context& c, const strategy_parameters&, int32_t player, int32_t) {
  random_choice(c.state, c.draws, player);
}
void play_stochastic(const strategy_context& c, const strategy_parameters&, int32_t player,
                     int32_t i) {
  stochastic(c.state, c.draws, player, i);
}
void play_mega_memory(const strategy_context& c, const strategy_parameters&, int32_t player,
                      int32_t) {
  if (c.memory != nullptr && c.chooser != nullptr) {
    mega_memory(c.state, *c.memory, *c.chooser, player);
  }
}
void play_forgiveness(const strategy_context& c, const strategy_parameters&, int32_t player,
                      int32_t i) {
  titfortat_forgiveness(c.state, c.draws, player, i);
}

// The table. The game's texts are its own, odd spellings and trailing
// blanks included.
constexpr strategy_row rows[] = {
    {.code = 1,
     .menu_line = "(1) ALLD(ALL DEFECT)",
     .long_name = "ALLD(always defect)",
     .name = "alld",
     .help = "always defect",
     .in_default_field = true,
     .draws = never_draws,
     .rule = play_alld},
    {.code = 2,
     .menu_line = "(2) ALLC(ALl COOPERATE)",
     .long_name = "ALLC(always corporate)",
     .name = "allc",
     .help = "always cooperate",
     .in_default_field = true,
     .draws = never_draws,
     .rule = play_allc},
    {.code = 3,
     .menu_line = "(3) TitforTat(DO WHAT YOUR PARTNER DID LAST TIME)",
     .long_name = "TitforTat(DO WHAT YOUR PARTNER DID LAST TIME)",
     .asks = setup_question::opening,
     .name = "tft",
     .parameters = opening_parameters,
     .help = "tit for tat; opening move, default C",
     .in_default_field = true,
     .draws = random_opening_draws,
     .rule = play_titfortat},
    {.code = 4,
     .menu_line = "(4) Pavlov(CHANGE AFTER A 'Loss',Stick After A 'Win' ",
     .long_name = "Pavlov(CHANGE AFTER A 'Loss',Stick After A 'Win' ",
     .asks = setup_question::opening,
     .name = "pavlov",
     .parameters = opening_parameters,
     .help = "win-stay, lose-shift; opening move, default C",
     .in_default_field = true,
     .draws = random_opening_draws,
     .rule = play_pavlov},
    {.code = 5,
     .menu_line = "(5) Tf2T(cooperates except if opponent has DEFECTED 2 consecutive times",
     .long_name = "Tf2T(COOPERATE except if opponent has defected two consecutive times)",
     .name = "tf2t",
     .help = "tit for two tats",
     .in_default_field = true,
     .draws = never_draws,
     .rule = play_titfortwotats},
    {.code = 6,
     .menu_line = "(6) Spiteful(Cooprates until opponent has defected,after that,always defects)",
     .long_name = "Spiteful(Cooprates until opponent has defected,after that,always defects",
     .name = "spiteful",
     .help = "cooperates until the opponent defects, then defects",
     .in_default_field = true,
     .draws = never_draws,
     .rule = play_spiteful},
    {.code = 7,
     .menu_line = "(7) Random Choice(use random number to decide, 50% probability each)",
     .long_name = "Random Choice(use random number to decide, 50% probability each)",
     .name = "random",
     .help = "cooperates or defects with probability 1/2 each",
     .in_default_field = true,
     .draws = always_draws,
     .rule = play_random},
    {.code = 8,
     .menu_line = "(8) Stochastic Strategy(y,p,q)",
     .long_name = "Stochastic Strategy with probabilities(y,p,q)",
     .asks = setup_question::probabilities,
     .name = "stochastic",
     .parameters = stochastic_parameters,
     .help = "cooperates in round 1 with probability Y, after the\n"
             "opponent's cooperation with P, after its defection\n"
             "with Q; defaults y=0.9,p=0.9,q=0.2",
     .in_default_field = true,
     .draws = always_draws,
     .rule = play_stochastic},
    // The user chooses every move: the research programs cannot enter it.
    {.code = 9,
     .menu_line = "(9) Make Choice based on opponent's moves in previous games",
     .long_name = "Mega Memory,make choice based on opponent all previous moves",
     .draws = never_draws,
     .rule = play_mega_memory},
    {.code = 11,
     .menu_line = "(11) TitforTat with Forgiveness(DO WHAT YOUR PARTNER DID LAST TIME)",
     .long_name = "TitforTat with Forgiveness(DO WHAT YOUR PARTNER DID LAST TIME)",
     .asks = setup_question::forgiveness,
     .name = "tft-forgive",
     .parameters = forgiveness_parameters,
     .help = "tit for tat that forgives a defection with\n"
             "probability F; default forgive=0.05",
     .in_default_field = true,
     .draws = forgiveness_draws,
     .rule = play_forgiveness},
    {.code = memory_one_code,
     .name = "memone",
     .parameters = memory_one_parameters,
     .help = "memory-one: cooperates with probability A, B, C or D\n"
             "after the outcome CC, CD, DC or DD of the previous\n"
             "round (own move first), in round 1 with O (or C,\n"
             "D); defaults are tit for tat: 1,0,1,0, open=C",
     .draws = memory_one_draws,
     .rule = play_memory_one},
    {.code = memory_one_code,
     .name = "gtft",
     .parameters = generosity_parameters,
     .defaults = {.memory_one = {1.0f, 1.0f / 3, 1.0f, 1.0f / 3, 1.0f}},
     .help = "generous tit for tat: cooperates after the\n"
             "opponent's cooperation, forgives its defection with\n"
             "probability G; default g=1/3",
     .draws = memory_one_draws,
     .rule = play_memory_one},
    {.code = memory_one_code,
     .name = "extort2",
     .defaults = {.memory_one = {8.0f / 9, 0.5f, 1.0f / 3, 0.0f, 1.0f}},
     .help = "zero-determinant extortioner: memone with\n"
             "cc=8/9,cd=1/2,dc=1/3,dd=0,open=C",
     .draws = memory_one_draws,
     .rule = play_memory_one},
};

}  // namespace

namespace strategy_lookup {

constexpr strategy_row no_strategy = {.draws = never_draws, .rule = plays_nothing};

constexpr std::array<const strategy_row*, code_limit> by_code = [] {
  std::array<const strategy_row*, code_limit> table{};
  for (const strategy_row& row : rows) {
    if (row.code <= 0 || row.code >= code_limit) throw "a code outside the lookup table";
    const size_t at = static_cast<size_t>(row.code);
    if (table[at] == nullptr) table[at] = &row;
  }
  return table;
}();

}  // namespace strategy_lookup

std::span<const strategy_row> strategy_rows() { return rows; }

}  // namespace dilemma
