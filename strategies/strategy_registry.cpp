/*
 * Holds the strategies as one table fixed at compile time and derives from it an index by code. A
 * caller finds a row either by walking strategy_rows(), which is how presets and aliases are
 * reached, or by code through rule_row(), which reads the index and yields the first row with that
 * code. Through the row's function pointers it then asks whether given parameters involve a draw,
 * and plays a move from the context, the parameters, the player and the round. Small adapters
 * bring rules of different signatures into that one shape.
 */
#include "strategies/strategy_registry.h"

#include <array>

#include "strategies/classic_rules.h"
#include "strategies/probabilistic.h"
#include "strategies/reactive.h"

namespace dilemma {

namespace {

// Parameters: each reads and writes one field, of the parameters or of the
// memory-one chances among them.

template <float strategy_parameters::*field>
constexpr parameter_row parameter(std::string_view key, std::string_view placeholder) {
  // The member is a template argument, so the two lambdas capture nothing and convert to the plain
  // function pointers that parameter_row stores; a captured member pointer would prevent that. The
  // setter stores the value as it comes, so keeping it from 0 to 1 is up to the caller.
  return {key, placeholder, parameter_kind::probability,
          [](const strategy_parameters& s) { return s.*field; },
          [](strategy_parameters& s, float value) { s.*field = value; }};
}

// Needed beside parameter() because a pointer to member of strategy_parameters cannot name a field
// inside its memory_one member. The kind can be chosen here since open also takes a move letter;
// the four chances after an outcome keep the default and take a probability alone.
template <float memory_one_probabilities::*field>
constexpr parameter_row chance_parameter(std::string_view key, std::string_view placeholder,
                                         parameter_kind kind = parameter_kind::probability) {
  return {key, placeholder, kind, [](const strategy_parameters& s) { return s.memory_one.*field; },
          [](strategy_parameters& s, float value) { s.memory_one.*field = value; }};
}

// An opening is an opening_choice, not a float, so get and set are null: code that walks a row's
// parameters must look at the kind before it calls either.
constexpr parameter_row opening_parameters[] = {
    {"open", "C|D|random", parameter_kind::opening, nullptr, nullptr},
};

// Y is the chance for round 1, P the one after the opponent's cooperation and Q the one after its
// defection. The stochastic row gives no defaults of its own, so the values its help quotes, 0.9,
// 0.9 and 0.2, have to agree with the initial values in strategy_parameters.
constexpr parameter_row stochastic_parameters[] = {
    parameter<&strategy_parameters::y>("y", "Y"),
    parameter<&strategy_parameters::p>("p", "P"),
    parameter<&strategy_parameters::q>("q", "Q"),
};

constexpr parameter_row forgiveness_parameters[] = {
    parameter<&strategy_parameters::forgive>("forgive", "F"),
};

// The keys name the previous outcome with the player's own move first, so cd is the chance of
// cooperating after own C against the opponent's D. Tit for tat is 1, 0, 1, 0: cc and dc, where
// the opponent cooperated, are 1, and cd and dd are 0. The order matches the positional defaults
// of the preset rows, where {1, 0, 1, 2/3, 1} means cc=1, cd=0, dc=1, dd=2/3 and open=1, a sure C.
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
// Used for the random and stochastic rows. Stochastic answers true even with y, p and q at 0 or 1,
// which is the cautious side: a mistaken false would let two matches that can differ count as
// alike, while a needless true claims nothing.
bool always_draws(const strategy_parameters&) { return true; }
// After round 1 TitforTat and Pavlov are fixed by the previous round, so the opening is the one
// place where a draw can enter. The alias wsls takes no opening parameter and therefore uses
// never_draws, although it has the same rule as pavlov.
bool random_opening_draws(const strategy_parameters& s) {
  return s.opening == opening_choice::random;
}
// It forgives when forgive >= the draw, and a draw may be 0 exactly.
bool forgiveness_draws(const strategy_parameters& s) { return s.forgive != 1.0f; }
// Depends on the parameters passed in, not on the row: memone at its tit-for-tat defaults 1, 0, 1,
// 0, open=1 gives false, gtft at g=1/3 gives true because cd and dd are 1/3, and gtft at g=1 gives
// false, since all five chances are then 1.
bool memory_one_draws(const strategy_parameters& s) {
  // Compares exactly, as 0 and 1 have exact float values and a chance close to 1, such as 0.999,
  // can still go either way. A NaN differs from both and so counts as uncertain.
  const auto uncertain = [](float chance) { return chance != 0.0f && chance != 1.0f; };
  const memory_one_probabilities& m = s.memory_one;
  return uncertain(m.cc) || uncertain(m.cd) || uncertain(m.dc) || uncertain(m.dd) ||
         uncertain(m.open);
}

// The rules in the table's shape.

void plays_nothing(const strategy_context&, const strategy_parameters&, int32_t, int32_t) {}

// The context arrives const, but its state is held by reference, so the rule can still write the
// player's move. The unnamed parameters stay in the signature because the table stores one
// function type for all rules.
void play_alld(const strategy_context& c, const strategy_parameters&, int32_t player, int32_t) {
  alld(c.state, player);
}
void play_allc(const strategy_context& c, const strategy_parameters&, int32_t player, int32_t) {
  allc(c.state, player);
}
// Passes the round on because titfortat writes nothing in round 1. The opening parameter is not
// applied here, so the opening move must already stand in the player's choice when round 1 is
// played.
void play_titfortat(const strategy_context& c, const strategy_parameters&, int32_t player,
                    int32_t i) {
  titfortat(c.state, player, i);
}
void play_pavlov(const strategy_context& c, const strategy_parameters&, int32_t player, int32_t i) {
  pavlov(c.state, player, i);
}
// No round number is needed, because the rule reads a flag about the opponent that the match state
// carries. For the same reason its row leaves remembers false despite unbounded_memory: the
// move_records are not read.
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
  // Both pointers may be null in the context, and the rule needs both, since each is dereferenced
  // for the call. If either is null nothing is written, so the player's previous move stands. The
  // row has no name, so research programs cannot enter it; the menu reaches it by code 9.
  if (c.memory != nullptr && c.chooser != nullptr) {
    mega_memory(c.state, *c.memory, *c.chooser, player);
  }
}
// Like play_titfortat it needs the round, and the draws as well to decide whether a defection is
// forgiven. Its row reports draws through forgiveness_draws, so that at forgive=1, where every
// draw forgives, two entries are known to play alike.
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
     .family = "game",
     .help = "always defect",
     .in_default_field = true,
     .memory_depth = 0,
     .draws = never_draws,
     .rule = play_alld},
    {.code = 2,
     .menu_line = "(2) ALLC(ALl COOPERATE)",
     .long_name = "ALLC(always corporate)",
     .name = "allc",
     .family = "game",
     .help = "always cooperate",
     .in_default_field = true,
     .memory_depth = 0,
     .draws = never_draws,
     .rule = play_allc},
    {.code = 3,
     .menu_line = "(3) TitforTat(DO WHAT YOUR PARTNER DID LAST TIME)",
     .long_name = "TitforTat(DO WHAT YOUR PARTNER DID LAST TIME)",
     .asks = setup_question::opening,
     .name = "tft",
     .family = "game",
     .parameters = opening_parameters,
     .help = "tit for tat; opening move, default C",
     .in_default_field = true,
     .memory_depth = 1,
     .draws = random_opening_draws,
     .rule = play_titfortat},
    {.code = 4,
     .menu_line = "(4) Pavlov(CHANGE AFTER A 'Loss',Stick After A 'Win' ",
     .long_name = "Pavlov(CHANGE AFTER A 'Loss',Stick After A 'Win' ",
     .asks = setup_question::opening,
     .name = "pavlov",
     .family = "game",
     .parameters = opening_parameters,
     .help = "win-stay, lose-shift; opening move, default C",
     .in_default_field = true,
     .memory_depth = 1,
     .draws = random_opening_draws,
     .rule = play_pavlov},
    {.code = 5,
     .menu_line = "(5) Tf2T(cooperates except if opponent has DEFECTED 2 consecutive times",
     .long_name = "Tf2T(COOPERATE except if opponent has defected two consecutive times)",
     .name = "tf2t",
     .family = "game",
     .help = "the game's tit for two tats: cooperates until the\n"
             "opponent defects in two rounds running, then\n"
             "defects for the rest of the match (forgiving-tf2t\n"
             "forgives)",
     .summary = "defects for good after two defections in a row",
     .in_default_field = true,
     .memory_depth = unbounded_memory,
     .draws = never_draws,
     .rule = play_titfortwotats},
    {.code = 6,
     .menu_line = "(6) Spiteful(Cooprates until opponent has defected,after that,always defects)",
     .long_name = "Spiteful(Cooprates until opponent has defected,after that,always defects",
     .name = "spiteful",
     .family = "game",
     .help = "cooperates until the opponent defects, then defects",
     .in_default_field = true,
     .memory_depth = unbounded_memory,
     .draws = never_draws,
     .rule = play_spiteful},
    {.code = 7,
     .menu_line = "(7) Random Choice(use random number to decide, 50% probability each)",
     .long_name = "Random Choice(use random number to decide, 50% probability each)",
     .name = "random",
     .family = "game",
     .help = "cooperates or defects with probability 1/2 each",
     .in_default_field = true,
     .memory_depth = 0,
     .draws = always_draws,
     .rule = play_random},
    {.code = 8,
     .menu_line = "(8) Stochastic Strategy(y,p,q)",
     .long_name = "Stochastic Strategy with probabilities(y,p,q)",
     .asks = setup_question::probabilities,
     .name = "stochastic",
     .family = "game",
     .parameters = stochastic_parameters,
     .help = "cooperates in round 1 with probability Y, after the\n"
             "opponent's cooperation with P, after its defection\n"
             "with Q; defaults y=0.9,p=0.9,q=0.2",
     .summary = "cooperates with chance y, then p after C, q after D",
     .in_default_field = true,
     .memory_depth = 1,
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
     .family = "game",
     .parameters = forgiveness_parameters,
     .help = "tit for tat that forgives a defection with\n"
             "probability F; default forgive=0.05",
     .summary = "tit for tat forgiving a defection with chance F",
     .in_default_field = true,
     .memory_depth = 1,
     .draws = forgiveness_draws,
     .rule = play_forgiveness},
    {.code = memory_one_code,
     .name = "memone",
     .family = "memory-one",
     .parameters = memory_one_parameters,
     .help = "memory-one: cooperates with probability A, B, C or D\n"
             "after the outcome CC, CD, DC or DD of the previous\n"
             "round (own move first), in round 1 with O (or C,\n"
             "D); defaults are tit for tat: 1,0,1,0, open=C",
     .summary = "cooperates with a chance set by the last outcome",
     .memory_depth = 1,
     .draws = memory_one_draws,
     .rule = play_memory_one},
    {.code = memory_one_code,
     .name = "gtft",
     .family = "memory-one",
     .parameters = generosity_parameters,
     .defaults = {.memory_one = {1.0f, 1.0f / 3, 1.0f, 1.0f / 3, 1.0f}},
     .help = "generous tit for tat: cooperates after the\n"
             "opponent's cooperation, forgives its defection with\n"
             "probability G; default g=1/3",
     .summary = "generous tit for tat: forgives with chance g",
     .memory_depth = 1,
     .draws = memory_one_draws,
     .rule = play_memory_one},
    {.code = memory_one_code,
     .name = "extort2",
     .family = "memory-one",
     .defaults = {.memory_one = {8.0f / 9, 0.5f, 1.0f / 3, 0.0f, 1.0f}},
     .help = "zero-determinant extortioner: memone with\n"
             "cc=8/9,cd=1/2,dc=1/3,dd=0,open=C",
     .summary = "zero-determinant extortioner (a memone preset)",
     .memory_depth = 1,
     .draws = memory_one_draws,
     .rule = play_memory_one},
    {.code = memory_one_code,
     .name = "firm-but-fair",
     .family = "memory-one",
     .defaults = {.memory_one = {1.0f, 0.0f, 1.0f, 2.0f / 3, 1.0f}},
     .help = "memone with cc=1,cd=0,dc=1,dd=2/3,open=C",
     .memory_depth = 1,
     .draws = memory_one_draws,
     .rule = play_memory_one},
    {.code = memory_one_code,
     .name = "zdgtft2",
     .family = "memory-one",
     .defaults = {.memory_one = {1.0f, 1.0f / 8, 1.0f, 1.0f / 4, 1.0f}},
     .help = "zero-determinant generous tit for tat: memone with\n"
             "cc=1,cd=1/8,dc=1,dd=1/4,open=C",
     .summary = "zero-determinant generous tit for tat",
     .memory_depth = 1,
     .draws = memory_one_draws,
     .rule = play_memory_one},
    // The classics, each with a rule of its own.
    {.code = 101,
     .name = "2tft",
     .family = "classic",
     .help = "two tits for tat: C in round 1, then D if the\n"
             "opponent defected in either of its two previous\n"
             "moves, else C",
     .summary = "defects after a defection in either of 2 rounds",
     .memory_depth = 2,
     .draws = never_draws,
     .remembers = true,
     .rule = play_two_tits_for_tat},
    {.code = 102,
     .name = "hard-tft",
     .family = "classic",
     .help = "C in round 1, then D if the opponent defected in\n"
             "any of its last three moves, else C",
     .summary = "defects after a defection in any of 3 rounds",
     .memory_depth = 3,
     .draws = never_draws,
     .remembers = true,
     .rule = play_hard_tit_for_tat},
    {.code = 103,
     .name = "forgiving-tf2t",
     .family = "classic",
     .help = "tit for two tats as the literature has it: C in\n"
             "rounds 1 and 2, then D only while the opponent's\n"
             "two previous moves were both D",
     .summary = "defects only after two defections in a row",
     .memory_depth = 2,
     .draws = never_draws,
     .remembers = true,
     .rule = play_forgiving_tit_for_two_tats},
    {.code = 104,
     .name = "gradual",
     .family = "classic",
     .help = "C until the opponent defects; answers its n-th\n"
             "defection with n defections, then two cooperations",
     .summary = "answers the n-th defection with n D, then C, C",
     .memory_depth = unbounded_memory,
     .draws = never_draws,
     .remembers = true,
     .rule = play_gradual},
    {.code = 105,
     .name = "prober",
     .family = "classic",
     .help = "D, C, C; then D for ever if the opponent cooperated\n"
             "in rounds 2 and 3, else tit for tat",
     .summary = "D, C, C; exploits a pushover, else tit for tat",
     .memory_depth = unbounded_memory,
     .draws = never_draws,
     .remembers = true,
     .rule = play_prober},
    {.code = 106,
     .name = "alternator",
     .family = "classic",
     .help = "C in round 1, then the opposite of its own\n"
             "previous move",
     .summary = "alternates C and D, starting with C",
     .memory_depth = 1,
     .draws = never_draws,
     .rule = play_alternator},
    {.code = 107,
     .name = "soft-majority",
     .family = "classic",
     .help = "C while the opponent's defections do not outnumber\n"
             "its cooperations, else D",
     .summary = "cooperates unless the opponent mostly defected",
     .memory_depth = unbounded_memory,
     .draws = never_draws,
     .remembers = true,
     .rule = play_soft_majority},
    {.code = 108,
     .name = "hard-majority",
     .family = "classic",
     .help = "D while the opponent's defections are at least its\n"
             "cooperations, else C",
     .summary = "defects unless the opponent mostly cooperated",
     .memory_depth = unbounded_memory,
     .draws = never_draws,
     .remembers = true,
     .rule = play_hard_majority},
    {.code = 109,
     .name = "handshake",
     .family = "classic",
     .help = "C, D; then C for ever if the opponent opened C, D,\n"
             "else D for ever",
     .summary = "C, D; then C for good if met by C, D, else D",
     .memory_depth = unbounded_memory,
     .draws = never_draws,
     .remembers = true,
     .rule = play_handshake},
    {.code = 110,
     .name = "anti-tft",
     .family = "classic",
     .help = "C in round 1, then the opposite of the opponent's\n"
             "previous move",
     .summary = "C, then the opposite of the opponent's last move",
     .memory_depth = 1,
     .draws = never_draws,
     .rule = play_anti_tit_for_tat},
    {.code = 111,
     .name = "bully",
     .family = "classic",
     .help = "D in round 1, then the opposite of the opponent's\n"
             "previous move",
     .summary = "D, then the opposite of the opponent's last move",
     .memory_depth = 1,
     .draws = never_draws,
     .rule = play_bully},
    {.code = 112,
     .name = "fortress3",
     .family = "classic",
     .help = "the machine fsm:start=1,open=D,1C1D,1D2D,2C1D,\n"
             "2D3C,3C3C,3D1D",
     .summary = "D until met by D, D; then C while met with C",
     .memory_depth = unbounded_memory,
     .draws = never_draws,
     .remembers = true,
     .rule = play_fortress3},
    {.code = 113,
     .name = "fortress4",
     .family = "classic",
     .help = "the machine fsm:start=1,open=D,1C1D,1D2D,2C1D,\n"
             "2D3D,3C1D,3D4C,4C4C,4D1D",
     .summary = "D until met by D, D, D; then C while met with C",
     .memory_depth = unbounded_memory,
     .draws = never_draws,
     .remembers = true,
     .rule = play_fortress4},
    // Rules written as data: each entry gives its table.
    {.code = 114,
     .name = "fsm",
     .family = "fsm",
     .table = table_kind::machine,
     .help = "a finite-state machine of states 1 to 256:\n"
             "fsm:start=S,open=C|D,SXTY,... where SXTY says: in\n"
             "state S, after the opponent's X, go to state T and\n"
             "play Y; tit for tat is fsm:1C1C,1D1D (defaults\n"
             "start=1,open=C); name=LABEL names it in reports",
     .summary = "a finite-state machine of up to 256 states",
     .memory_depth = unbounded_memory,
     .draws = never_draws,
     .remembers = true,
     .rule = play_state_machine},
    {.code = 115,
     .name = "lookup",
     .family = "lookup",
     .table = table_kind::lookup,
     .help = "a table over its own last a moves, the opponent's\n"
             "last b and first c (a+b+c <= 12):\n"
             "lookup:a=A,b=B,c=C,table=T,open=O; T has 2^(a+b+c)\n"
             "of C and D, answering the key (own, last, first\n"
             "moves, oldest first, D = 1) read in binary; O plays\n"
             "the first max(a,b,c) rounds (padded with C); tit\n"
             "for tat is lookup:b=1,table=CD; name=LABEL",
     .summary = "a table of moves keyed by recent and first moves",
     .memory_depth = memory_by_table,
     .draws = never_draws,
     .remembers = true,
     .rule = play_lookup_table},
    {.code = 116,
     .name = "cycler",
     .family = "cycler",
     .table = table_kind::cycle,
     .help = "cycler:PATTERN plays the 1 to 64 moves of PATTERN\n"
             "(C and D) in turn, over and over; name=LABEL",
     .summary = "plays a pattern of C and D over and over",
     .memory_depth = 0,
     .draws = never_draws,
     .rule = play_move_cycle},
    // Other names of the same strategies.
    {.code = 4,
     .name = "wsls",
     .alias_of = "pavlov",
     .family = "game",
     .help = "win-stay, lose-shift: pavlov, opening C",
     .memory_depth = 1,
     .draws = never_draws,
     .rule = play_pavlov},
    {.code = 6,
     .name = "grudger",
     .alias_of = "spiteful",
     .family = "game",
     .help = "spiteful: C until the opponent defects, then D",
     .memory_depth = unbounded_memory,
     .draws = never_draws,
     .rule = play_spiteful},
    {.code = 6,
     .name = "grim",
     .alias_of = "spiteful",
     .family = "game",
     .help = "spiteful: C until the opponent defects, then D",
     .memory_depth = unbounded_memory,
     .draws = never_draws,
     .rule = play_spiteful},
};

}  // namespace

namespace strategy_lookup {

// Answers for a code without a row. Both function pointers are set, so the result of rule_row()
// can be called without a null check. The header's extern declaration gives this constexpr object
// external linkage, which the inline rule_row() needs when it is used from other source files.
constexpr strategy_row no_strategy = {.draws = never_draws, .rule = plays_nothing};

// Computed by a lambda run at compile time, so the index is ready before any dynamic
// initialisation. The stored pointers stay valid because rows has static storage. A new strategy
// needs no change here, only a code below code_limit. Codes without a row, such as 10, keep a null
// slot, which rule_row() turns into no_strategy.
constexpr std::array<const strategy_row*, code_limit> by_code = [] {
  std::array<const strategy_row*, code_limit> table{};
  for (const strategy_row& row : rows) {
    // A throw reached during constant evaluation is a compile error, so a code out of range stops
    // the build and never reaches a run. Zero is refused as well: it is the default of
    // strategy_row::code, so a row whose code was left out is caught too.
    if (row.code <= 0 || row.code >= code_limit) throw "a code outside the lookup table";
    const size_t at = static_cast<size_t>(row.code);
    // The first row with a code keeps the slot, which makes the order of the table matter. Code 4
    // occurs in pavlov and later in wsls, so slot 4 points to pavlov; memory_one_code occurs in
    // five rows and points to memone. Moving an alias or preset ahead of its main row would change
    // what rule_row() returns for that code, name and defaults included.
    if (table[at] == nullptr) table[at] = &row;
  }
  return table;
}();

}  // namespace strategy_lookup

// The span refers to the constant array itself and copies nothing, so it stays valid for the whole
// run. It includes rows that a lookup by code does not reach, such as gtft and grim.
std::span<const strategy_row> strategy_rows() { return rows; }

}  // namespace dilemma
