/*
 * Asks a player the questions that go with the chosen strategy, and lists the recorded moves. The
 * answers start as copies of the current values, the strategy's row names the question, a helper
 * overwrites the fields concerned, and apply_setup_answers() carries them into the match state.
 * The Mega Memory opening skips that last step, because mega_memory() works on the state directly.
 */
#include "driver/setup_dialogues.h"

#include "console/input_values.h"
#include "console/real_values.h"
#include "game/setup_answers.h"
#include "strategies/strategy_registry.h"

namespace dilemma {

namespace {

// Both special codes lie outside the moves 0 and 1, so a single integer answer can tell all four
// choices apart.
constexpr int32_t random_opening = 8888;
constexpr int32_t mega_memory_opening = 9999;

// Asks the opening move into `answers`; false when the Mega Memory dialogue
// has already set the move and there is nothing left to apply.
bool choose_first_move(dialogue_context& context, int32_t player, setup_answers& answers) {
  record_writer& out = context.io.out;
  int32_t& choice = view_of(context.state, player).choice;
  // A copy takes the input, so a rejected number such as 5 never reaches the state. It starts from
  // the current move because a null answer leaves it unchanged: with the move at 1, a null answer
  // counts as 1.
  int32_t typed = choice;
  for (;;) {
    write_text_record(out, player == 1 ? "Please choose the  first choice for Player 1"
                                       : "Please choose the  first choice for Player 2");
    write_text_record(out, "0 ---- Cooperate");
    write_text_record(out, "1 ---- Defect");
    write_text_record(out, "8888 ---Random choice");
    write_text_record(out, "9999 ---Check Mega Memory and then decide");
    read_integer_value(context.io.in, typed);
    if (typed == cooperate || typed == defect || typed == random_opening) {
      // Only the kind of opening is recorded here; the random generator is handed to
      // apply_setup_answers() later.
      answers.opening = typed == cooperate ? opening_choice::cooperate
                        : typed == defect  ? opening_choice::defect
                                           : opening_choice::random;
      return true;
    }
    if (typed == mega_memory_opening) {
      // Stored before the call, so that 9999 remains as the move if the dialogue's answer is not
      // recognised.
      choice = typed;
      mega_memory(context.state, context.memory, context.chooser, player);
      return false;
    }
    write_text_record(out, player == 1 ? "Error! Please enter correct number"
                                       : "Error! Please Enter Correct Choice Number!");
  }
}

// The three values go into `answers` and not into the state, which the caller updates in one step
// once all of them are read.
void input_probabilities(dialogue_context& context, setup_answers& answers) {
  record_writer& out = context.io.out;
  input_unit& in = context.io.in;
  write_text_record(out, "please input y, the probability of cooperateing in the first round");
  read_real_value(in, answers.y);
  write_text_record(out,
                    "Please input p,the conditional probability of cooperating immediately "
                    "after your opponent has cooperated");
  read_real_value(in, answers.p);
  write_text_record(out,
                    "Please input q, the conditional probability of cooperating after your "
                    "opponent has defected");
  read_real_value(in, answers.q);
}

void input_forgiveness(dialogue_context& context, int32_t player, setup_answers& answers) {
  write_text_record(context.io.out, player == 1
                                        ? "Input Player1's forgiveness probability normally 1%-5%"
                                        : "Input Player2's forgiveness probability normally 1%-5%");
  read_real_value(context.io.in, answers.forgive);
}

}  // namespace

void ask_setup_answers(dialogue_context& context, int32_t player, int32_t code, float& y) {
  const match_state& state = context.state;
  setup_answers answers;
  // Loading the present values first is what lets a null answer keep them: if player 2's q is 0.3
  // and the reply is null, 0.3 is applied again.
  answers.y = y;
  answers.p = player == 1 ? state.p1 : state.p2;
  answers.q = player == 1 ? state.q1 : state.q2;
  answers.forgive = player == 1 ? state.forgive1 : state.forgive2;
  const setup_question asked = rule_row(code).asks;
  switch (asked) {
    case setup_question::opening:
      // The move is already set in this case, and applying `answers` would act on an opening that
      // was never filled in.
      if (!choose_first_move(context, player, answers)) return;
      break;
    case setup_question::probabilities:
      input_probabilities(context, answers);
      // Handed back to the caller, so that the next game's question starts from this value.
      y = answers.y;
      break;
    case setup_question::forgiveness:
      input_forgiveness(context, player, answers);
      break;
    case setup_question::none:
      return;
  }
  apply_setup_answers(context.state, player, asked, answers, context.draws);
}

// `mega` is the next free slot, so 21 lists twenty moves for each player and 1 lists none.
void print_history(record_writer& out, const match_state& state, int32_t mega) {
  // The listing lines are written from the histories as they stand, so that
  // a listing costs the same however many rounds the run has recorded.
  const int32_t recorded = mega - 1;
  write_text_record(out, "Player1 All the previous Moves");
  out.write_record_text(state.mem1.listing_text(recorded));
  write_empty_record(out);
  write_text_record(out, "Player2 All the previous Moves");
  out.write_record_text(state.mem2.listing_text(recorded));
  write_empty_record(out);
}

}  // namespace dilemma
