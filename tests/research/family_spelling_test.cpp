// Tests for research/family_spelling and the entries built on it: the
// spellings of fsm:, lookup: and cycler: entries accepted with what they
// parse to, refused with the complaint the user reads, which entries play
// alike, and labels that would show two entries under one name.

#include "research/setup/family_spelling.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "research/cli/common_options.h"
#include "research/setup/strategy_spec.h"
#include "research/setup/usage_error.h"
#include "tests/support/move_letter.h"

namespace dilemma {
namespace {

using test_support::move_letter;

// The complaint parse_strategy_spec() gives; empty when it accepts.
std::string refusal_of(const std::string& spelling) {
  try {
    // The parsed entry is thrown away, since all that counts here is whether parsing throws. An
    // exception of any type but usage_error is not caught and fails the calling test.
    parse_strategy_spec(spelling);
  } catch (const usage_error& error) {
    return error.what();
  }
  // The empty string matches no message in the Refusals table, so a spelling accepted by mistake
  // fails there instead of passing unnoticed.
  return "";
}

// The element type is deduced from the vector, so a table's moves and its opening can both be
// spelled without naming their types. It needs a move_letter() that takes that type. An empty
// vector gives "".
template <class Move>
std::string letters(const std::vector<Move>& moves) {
  std::string text;
  for (Move move : moves) text += move_letter(move);
  return text;
}

// A machine's steps as "next move" pairs, states from 1: "1C 2D 1C 1D".
std::string steps_text(const state_machine& machine) {
  std::string text;
  for (const machine_step& step : machine.steps) {
    // The space goes before each pair but the first, so the text has no space at either end and
    // can be compared whole with the expected one.
    if (!text.empty()) text += ' ';
    // The machine counts its states from 0 and the spelling from 1, hence the + 1: a step with
    // next 1 and move D prints as "2D", the second half of a transition such as 1C2D.
    text += std::to_string(step.next + 1) + move_letter(step.move);
  }
  return text;
}

// One spelling that must parse. The canonical form carries no label, so spellings that differ in
// name= alone share it, while the label is what the entry is shown by.
struct accepted_case {
  std::string spelling;
  std::string canonical;
  std::string label;  // empty: shown by its spelling
};

// Checks one spelling from three sides: what it parses to, who holds the parsed table, and whether
// its canonical form leads back to the same entry. Failures carry the spelling, because the
// callers run this in a loop over their cases.
void expect_accepted(const accepted_case& c) {
  strategy_spec entry;
  try {
    // Caught here so that a refusal is reported with its reason and the caller's loop goes on to
    // the next case. Uncaught, the exception would end the whole test at the first refused
    // spelling.
    entry = parse_strategy_spec(c.spelling);
  } catch (const usage_error& error) {
    ADD_FAILURE() << c.spelling << " refused: " << error.what();
    return;
  }
  // An ASSERT leaves this function at once, which keeps the lines below from reading through a
  // null table. The caller still runs its remaining cases.
  ASSERT_NE(nullptr, entry.table) << c.spelling;
  // For an entry of these families the table in use must be the one the entry itself owns. A
  // pointer to any other object could outlive what it points to.
  EXPECT_EQ(entry.owned_table.get(), entry.table) << c.spelling;
  EXPECT_EQ(c.canonical, entry.table->canonical) << c.spelling;
  EXPECT_EQ(c.spelling, entry.spelling) << c.spelling;
  // An empty label in the case stands for no name= piece, and the entry must then be shown by its
  // spelling exactly as given, not by the canonical form. "fsm:1c1c,1d1d" keeps its small letters,
  // for instance.
  EXPECT_EQ(c.label.empty() ? c.spelling : c.label, entry.name) << c.spelling;
  EXPECT_TRUE(is_deterministic(entry)) << c.spelling;
  // The canonical spelling is an entry of its own that plays alike.
  const strategy_spec again = parse_strategy_spec(c.canonical);
  // Canonicalising must settle in one step: the canonical spelling parses to itself. Were it to
  // change again on a second parse, two spellings of one rule could end with different canonical
  // forms.
  EXPECT_EQ(c.canonical, again.table->canonical) << c.spelling;
  EXPECT_TRUE(same_entry(entry, again)) << c.spelling;
}

// The renumbering can be followed in "fsm:1C3C,1D2D,2C1C,2D2D,3C3C,3D1D". From state 1 the step
// after C meets old state 3 first, which becomes 2, and the step after D meets old state 2, which
// becomes 3. Old 3C3C is then written 2C2C and old 2C1C becomes 3C1C, which gives
// 1C2C,1D3D,2C2C,2D1D,3C1C,3D3D. The order of the pieces in the spelling has no part in this.
TEST(FamilySpellingTest, AcceptedMachines) {
  const accepted_case cases[] = {
      {"fsm:1C1C,1D1D", "fsm:start=1,open=C,1C1C,1D1D", ""},
      {"fsm:1D1D,1C1C", "fsm:start=1,open=C,1C1C,1D1D", ""},
      {"fsm:1c1c,1d1d", "fsm:start=1,open=C,1C1C,1D1D", ""},
      {"fsm:start=1,open=d,1C1C,1D1D", "fsm:start=1,open=D,1C1C,1D1D", ""},
      {"fsm:start=2,2C2C,2D2D", "fsm:start=1,open=C,1C1C,1D1D", ""},
      // States renumbered from the start in the order a search meets them,
      // after C before after D.
      {"fsm:start=5,5C9D,5D5C,9C5C,9D9D", "fsm:start=1,open=C,1C2D,1D1C,2C1C,2D2D", ""},
      {"fsm:1C3C,1D2D,2C1C,2D2D,3C3C,3D1D", "fsm:start=1,open=C,1C2C,1D3D,2C2C,2D1D,3C1C,3D3D", ""},
      {"fsm:open=D,1C1D,1D2D,2C1D,2D3C,3C3C,3D1D",
       "fsm:start=1,open=D,1C1D,1D2D,2C1D,2D3C,3C3C,3D1D", ""},
      // Unreachable states, complete or not, are left out.
      {"fsm:1C1C,1D1D,2C1D", "fsm:start=1,open=C,1C1C,1D1D", ""},
      {"fsm:1C1C,1D1D,2C2D,2D2D", "fsm:start=1,open=C,1C1C,1D1D", ""},
      {"fsm:1C1C,7D3C,1D1D", "fsm:start=1,open=C,1C1C,1D1D", ""},
      // States up to 256.
      {"fsm:start=256,256C256C,256D256D", "fsm:start=1,open=C,1C1C,1D1D", ""},
      {"fsm:1C256C,1D1D,256C1D,256D256C", "fsm:start=1,open=C,1C2C,1D1D,2C1D,2D2C", ""},
      // Labels, anywhere among the pieces.
      {"fsm:1C1C,1D1D,name=my-tft", "fsm:start=1,open=C,1C1C,1D1D", "my-tft"},
      {"fsm:name=a.b+c/(d)[e]_F9,1C1C,1D1D", "fsm:start=1,open=C,1C1C,1D1D", "a.b+c/(d)[e]_F9"},
      {"fsm:1C1C,1D1D,name=" + std::string(64, 'x'), "fsm:start=1,open=C,1C1C,1D1D",
       std::string(64, 'x')},
  };
  for (const accepted_case& c : cases) expect_accepted(c);
}

// What the rule reads: states from 0, the start first, two steps a state.
TEST(FamilySpellingTest, MachineSteps) {
  // The steps are written as steps_text() prints them, the step after C before the step after D
  // for each state, so two states give four pairs.
  static const struct {
    const char* spelling;
    int32_t open;
    const char* steps;
  } cases[] = {
      {"fsm:1C1C,1D1D", cooperate, "1C 1D"},
      {"fsm:start=5,open=D,5C9D,5D5C,9C5C,9D9D", defect, "2D 1C 1C 2D"},
      {"fsm:start=3,3C3C,3D2D,2C2D,2D3C,1C1C", cooperate, "1C 2D 2D 1C"},
  };
  // Take start=3 with 3C3C,3D2D,2C2D,2D3C,1C1C. Old state 3 becomes the first and old state 2 the
  // second, while state 1 is out of reach and dropped, though it has no step after D. The steps
  // left are 3C3C as 1C, 3D2D as 2D, 2C2D as 2D and 2D3C as 1C.
  for (const auto& c : cases) {
    const strategy_spec entry = parse_strategy_spec(c.spelling);
    ASSERT_NE(nullptr, entry.table) << c.spelling;
    // The start is 0 even for start=5 or start=3, because the renumbering begins at the start
    // state.
    EXPECT_EQ(0, entry.table->machine.start) << c.spelling;
    // The opening move is kept apart from the steps: it is played before there is any opponent's
    // move to react to, and renumbering leaves it as it was given.
    EXPECT_EQ(c.open, entry.table->machine.open) << c.spelling;
    EXPECT_EQ(c.steps, steps_text(entry.table->machine)) << c.spelling;
  }
}

// A table holds 2^(a+b+c) moves, so b=1 needs 2 and a=2,b=1 needs 8. The canonical form writes out
// all three sizes, also those left at 0, puts the letters in capitals and gives the opening at its
// full length max(a, b, c). With all sizes 0 the table is a single move and the opening is empty.
TEST(FamilySpellingTest, AcceptedLookups) {
  // 4096 is 2^12, the table length at the largest sum allowed, a + b + c = 12. It serves both
  // a=4,b=4,c=4 and c=12, which differ in the opening's length, 4 against 12.
  const std::string full(4096, 'C');
  const accepted_case cases[] = {
      {"lookup:b=1,table=CD", "lookup:a=0,b=1,c=0,table=CD,open=C", ""},
      {"lookup:b=1,table=CD,open=", "lookup:a=0,b=1,c=0,table=CD,open=C", ""},
      {"lookup:table=D", "lookup:a=0,b=0,c=0,table=D,open=", ""},
      {"lookup:a=1,b=1,c=1,table=cddccCDD,open=d", "lookup:a=1,b=1,c=1,table=CDDCCCDD,open=D", ""},
      // Openings padded with C to max(a, b, c).
      {"lookup:c=3,table=CCCCCCCD,open=D", "lookup:a=0,b=0,c=3,table=CCCCCCCD,open=DCC", ""},
      {"lookup:a=2,b=1,table=CDCDCDCD,open=D", "lookup:a=2,b=1,c=0,table=CDCDCDCD,open=DC", ""},
      {"lookup:open=CD,b=2,table=CDDD,a=0", "lookup:a=0,b=2,c=0,table=CDDD,open=CD", ""},
      // a + b + c = 12 at most.
      {"lookup:a=4,b=4,c=4,table=" + full, "lookup:a=4,b=4,c=4,table=" + full + ",open=CCCC", ""},
      {"lookup:c=12,table=" + full + ",open=DDDDDDDDDDDD",
       "lookup:a=0,b=0,c=12,table=" + full + ",open=DDDDDDDDDDDD", ""},
      {"lookup:name=[tft],b=1,table=CD", "lookup:a=0,b=1,c=0,table=CD,open=C", "[tft]"},
  };
  for (const accepted_case& c : cases) expect_accepted(c);

  // The sizes 2, 1 and 3 add up to 6, so the table has 64 moves. Its first half is C and its
  // second half D, so a table stored in reverse would show.
  const strategy_spec entry = parse_strategy_spec(
      "lookup:a=2,b=1,c=3,table=" + std::string(32, 'C') + std::string(32, 'D') + ",open=DC");
  const lookup_table& table = entry.table->lookup;
  // a, b and c are read into own, recent and first, in that order. The three sizes differ from
  // each other, so any two of them swapped would fail.
  EXPECT_EQ(2, table.own);
  EXPECT_EQ(1, table.recent);
  EXPECT_EQ(3, table.first);
  EXPECT_EQ(std::string(32, 'C') + std::string(32, 'D'), letters(table.moves));
  // Two opening moves were given and max(2, 1, 3) is 3, so one C is added at the end.
  EXPECT_EQ("DCC", letters(table.opening));
}

// A pattern shrinks to its shortest prefix that fills it a whole number of times. CCDCCD is CCD
// twice and shrinks, while CDCDC would need CD two and a half times and stays whole. Shortening it
// to CD would change the play, since after its fifth move CDCDC starts over with another C.
TEST(FamilySpellingTest, AcceptedCycles) {
  const std::string alternating = [] {
    std::string text;
    // 32 pairs make 64 moves, the longest pattern accepted, so the shortening is also tried at the
    // upper limit.
    for (int k = 0; k < 32; ++k) text += "CD";
    return text;
  }();
  const accepted_case cases[] = {
      {"cycler:CD", "cycler:CD", ""},
      // The shortest pattern that repeats into the given one.
      {"cycler:CDCD", "cycler:CD", ""},
      {"cycler:cccc", "cycler:C", ""},
      {"cycler:CCDCCD", "cycler:CCD", ""},
      {"cycler:" + alternating, "cycler:CD", ""},
      // Not a whole number of repeats: kept as it is.
      {"cycler:CDCDC", "cycler:CDCDC", ""},
      {"cycler:CCDCC", "cycler:CCDCC", ""},
      {"cycler:" + std::string(63, 'C') + "D", "cycler:" + std::string(63, 'C') + "D", ""},
      {"cycler:name=x,DDC", "cycler:DDC", "x"},
      {"cycler:DDC,name=x", "cycler:DDC", "x"},
  };
  for (const accepted_case& c : cases) expect_accepted(c);
}

// Messages are compared whole, so any change of wording in the parser has to be made here too.
// Each one ends by quoting the spelling exactly as typed, even where the complaint itself uses
// capitals: 1d2C after 1D1D is reported as transition 1D given twice, with the small d kept in the
// quotation.
TEST(FamilySpellingTest, Refusals) {
  // The help texts that several messages share are held once, so that a change to one of them is
  // made in one place.
  const std::string transition_help =
      " (SXTY is expected: in state S, after the opponent's X, go to state T and play Y; "
      "states 1 to 256, moves C or D)";
  const std::string label_help = " (1 to 64 letters, digits and -_.+/()[] is expected)";
  const std::string lookup_keys = " (lookup takes a, b, c, table, open, name)";
  // The fields are std::string and not character pointers because many messages are joined
  // together from the help texts above or from long runs of one letter.
  const struct {
    std::string spelling;
    std::string message;
  } cases[] = {
      // A reachable state without a transition is named.
      {"fsm:1C2C,1D1D", "state 2 has no transition after C in \"fsm:1C2C,1D1D\""},
      {"fsm:1C2C,1D1D,2C2C", "state 2 has no transition after D in \"fsm:1C2C,1D1D,2C2C\""},
      {"fsm:1C1C,1D3D,3C3C,4C4C,4D4D",
       "state 3 has no transition after D in \"fsm:1C1C,1D3D,3C3C,4C4C,4D4D\""},
      {"fsm:1C1C", "state 1 has no transition after D in \"fsm:1C1C\""},
      {"fsm:start=3,1C1C,1D1D", "state 3 has no transition after C in \"fsm:start=3,1C1C,1D1D\""},
      {"fsm:", "state 1 has no transition after C in \"fsm:\""},
      {"fsm", "state 1 has no transition after C in \"fsm\""},
      // States 1 to 256.
      {"fsm:0C1C,1D1D", "bad transition \"0C1C\"" + transition_help + " in \"fsm:0C1C,1D1D\""},
      {"fsm:1C257C,1D1D",
       "bad transition \"1C257C\"" + transition_help + " in \"fsm:1C257C,1D1D\""},
      {"fsm:257C1C", "bad transition \"257C1C\"" + transition_help + " in \"fsm:257C1C\""},
      {"fsm:start=0,1C1C,1D1D",
       "bad value \"0\" for start (a state from 1 to 256 is expected) in "
       "\"fsm:start=0,1C1C,1D1D\""},
      {"fsm:start=257,1C1C,1D1D",
       "bad value \"257\" for start (a state from 1 to 256 is expected) in "
       "\"fsm:start=257,1C1C,1D1D\""},
      // Malformed transitions.
      {"fsm:1X1C,1D1D", "bad transition \"1X1C\"" + transition_help + " in \"fsm:1X1C,1D1D\""},
      {"fsm:1C1,1D1D", "bad transition \"1C1\"" + transition_help + " in \"fsm:1C1,1D1D\""},
      {"fsm:C1C,1D1D", "bad transition \"C1C\"" + transition_help + " in \"fsm:C1C,1D1D\""},
      {"fsm:1C1CC,1D1D", "bad transition \"1C1CC\"" + transition_help + " in \"fsm:1C1CC,1D1D\""},
      {"fsm:1C1C,,1D1D", "an empty parameter in \"fsm:1C1C,,1D1D\""},
      {"fsm:1C1C,1D1D,", "an empty parameter in \"fsm:1C1C,1D1D,\""},
      // Given twice.
      {"fsm:1C1C,1D1D,1C1D", "transition 1C given twice in \"fsm:1C1C,1D1D,1C1D\""},
      {"fsm:1C1C,1D1D,1d2C", "transition 1D given twice in \"fsm:1C1C,1D1D,1d2C\""},
      {"fsm:open=C,open=D,1C1C,1D1D",
       "parameter \"open\" given twice in \"fsm:open=C,open=D,1C1C,1D1D\""},
      {"fsm:start=1,1C1C,1D1D,start=1",
       "parameter \"start\" given twice in \"fsm:start=1,1C1C,1D1D,start=1\""},
      {"fsm:1C1C,1D1D,name=a,name=b",
       "parameter \"name\" given twice in \"fsm:1C1C,1D1D,name=a,name=b\""},
      // Bad values and keys.
      {"fsm:open=X,1C1C,1D1D",
       "bad value \"X\" for open (C or D is expected) in \"fsm:open=X,1C1C,1D1D\""},
      {"fsm:open=CD,1C1C,1D1D",
       "bad value \"CD\" for open (C or D is expected) in \"fsm:open=CD,1C1C,1D1D\""},
      {"fsm:state=1,1C1C,1D1D",
       "bad parameter \"state=1\" (fsm takes start, open, name and transitions SXTY) in "
       "\"fsm:state=1,1C1C,1D1D\""},
      // Labels.
      {"fsm:1C1C,1D1D,name=",
       "bad value \"\" for name" + label_help + " in \"fsm:1C1C,1D1D,name=\""},
      {"fsm:1C1C,1D1D,name=a b",
       "bad value \"a b\" for name" + label_help + " in \"fsm:1C1C,1D1D,name=a b\""},
      {"fsm:1C1C,1D1D,name=a=b",
       "bad value \"a=b\" for name" + label_help + " in \"fsm:1C1C,1D1D,name=a=b\""},
      {"fsm:1C1C,1D1D,name=a:b",
       "bad value \"a:b\" for name" + label_help + " in \"fsm:1C1C,1D1D,name=a:b\""},
      {"fsm:1C1C,1D1D,name=" + std::string(65, 'x'),
       "bad value \"" + std::string(65, 'x') + "\" for name" + label_help +
           " in \"fsm:1C1C,1D1D,name=" + std::string(65, 'x') + "\""},
      // Lookups: sizes.
      {"lookup:a=5,b=5,c=3,table=C", "a + b + c is more than 12 in \"lookup:a=5,b=5,c=3,table=C\""},
      {"lookup:a=13,table=C",
       "bad value \"13\" for a (a whole number from 0 to 12 is expected) in "
       "\"lookup:a=13,table=C\""},
      {"lookup:b=-1,table=C",
       "bad value \"-1\" for b (a whole number from 0 to 12 is expected) in "
       "\"lookup:b=-1,table=C\""},
      {"lookup:c=,table=C",
       "bad value \"\" for c (a whole number from 0 to 12 is expected) in \"lookup:c=,table=C\""},
      {"lookup:b=1", "no table (table=, 2^(a+b+c) of C and D) in \"lookup:b=1\""},
      {"lookup:", "no table (table=, 2^(a+b+c) of C and D) in \"lookup:\""},
      {"lookup:b=1,table=CDC",
       "bad value \"CDC\" for table (2 of C and D, 2^(a+b+c) for a=0,b=1,c=0 is expected) in "
       "\"lookup:b=1,table=CDC\""},
      {"lookup:b=1,table=C",
       "bad value \"C\" for table (2 of C and D, 2^(a+b+c) for a=0,b=1,c=0 is expected) in "
       "\"lookup:b=1,table=C\""},
      {"lookup:a=1,c=2,table=CDCD",
       "bad value \"CDCD\" for table (8 of C and D, 2^(a+b+c) for a=1,b=0,c=2 is expected) in "
       "\"lookup:a=1,c=2,table=CDCD\""},
      {"lookup:b=1,table=CX",
       "bad value \"CX\" for table (2 of C and D, 2^(a+b+c) for a=0,b=1,c=0 is expected) in "
       "\"lookup:b=1,table=CX\""},
      {"lookup:table=",
       "bad value \"\" for table (1 of C and D, 2^(a+b+c) for a=0,b=0,c=0 is expected) in "
       "\"lookup:table=\""},
      // Openings longer than max(a, b, c), or not of C and D.
      {"lookup:b=2,table=CDDD,open=CDC",
       "bad value \"CDC\" for open (at most 2 of C and D, max(a,b,c) is expected) in "
       "\"lookup:b=2,table=CDDD,open=CDC\""},
      {"lookup:table=C,open=C",
       "bad value \"C\" for open (at most 0 of C and D, max(a,b,c) is expected) in "
       "\"lookup:table=C,open=C\""},
      {"lookup:b=1,table=CD,open=X",
       "bad value \"X\" for open (at most 1 of C and D, max(a,b,c) is expected) in "
       "\"lookup:b=1,table=CD,open=X\""},
      // Given twice, or unknown.
      {"lookup:b=1,b=1,table=CD", "parameter \"b\" given twice in \"lookup:b=1,b=1,table=CD\""},
      {"lookup:b=1,table=CD,table=CD",
       "parameter \"table\" given twice in \"lookup:b=1,table=CD,table=CD\""},
      {"lookup:b=1,table=CD,open=C,open=C",
       "parameter \"open\" given twice in \"lookup:b=1,table=CD,open=C,open=C\""},
      {"lookup:b=1,table=CD,x=1",
       "bad parameter \"x=1\"" + lookup_keys + " in \"lookup:b=1,table=CD,x=1\""},
      {"lookup:CD", "bad parameter \"CD\"" + lookup_keys + " in \"lookup:CD\""},
      {"lookup:b=1,table=CD,name=",
       "bad value \"\" for name" + label_help + " in \"lookup:b=1,table=CD,name=\""},
      // Cycles: 1 to 64 moves.
      {"cycler:", "no pattern (1 to 64 of C and D) in \"cycler:\""},
      {"cycler", "no pattern (1 to 64 of C and D) in \"cycler\""},
      {"cycler:name=x", "no pattern (1 to 64 of C and D) in \"cycler:name=x\""},
      {"cycler:" + std::string(65, 'C'), "bad pattern \"" + std::string(65, 'C') +
                                             "\" (1 to 64 of C and D is expected) in "
                                             "\"cycler:" +
                                             std::string(65, 'C') + "\""},
      {"cycler:CXD", "bad pattern \"CXD\" (1 to 64 of C and D is expected) in \"cycler:CXD\""},
      {"cycler:CD,DC", "a second pattern \"DC\" in \"cycler:CD,DC\""},
      {"cycler:CD,open=C",
       "bad parameter \"open=C\" (cycler takes a pattern and name) in \"cycler:CD,open=C\""},
      {"cycler:CD,name=a,name=b", "parameter \"name\" given twice in \"cycler:CD,name=a,name=b\""},
      {"cycler:CD,", "an empty parameter in \"cycler:CD,\""},
      {"cycler:CD,name=a#b",
       "bad value \"a#b\" for name" + label_help + " in \"cycler:CD,name=a#b\""},
  };
  // When a spelling has more than one thing wrong, the row also fixes which complaint comes first.
  // "lookup:a=5,b=5,c=3,table=C" is refused for its sum of 13 and not for its table's length, and
  // "fsm:", which lacks both steps of state 1, is told about the one after C.
  for (const auto& c : cases) EXPECT_EQ(c.message, refusal_of(c.spelling)) << c.spelling;
}

// Calls the label check directly, without a spelling around it. That matters for the comma: inside
// an entry it would split the label into two pieces before the check could see it.
TEST(FamilySpellingTest, EntryLabels) {
  static const struct {
    std::string label;
    bool valid;
  } cases[] = {
      {"a", true},         {"Z9", true},
      {"-_.+/()[]", true}, {std::string(64, 'q'), true},
      {"", false},         {std::string(65, 'q'), false},
      {"a,b", false},      {"a:b", false},
      {"a=b", false},      {"a b", false},
      {"\"a\"", false},    {"\xc3\xa9", false},
  };
  // The limits are tried on both sides, 64 letters accepted and 65 refused, and so is the empty
  // label. An accented letter is refused as well, since its UTF-8 bytes are not among the letters
  // allowed.
  for (const auto& c : cases) EXPECT_EQ(c.valid, is_entry_label(c.label)) << c.label;
}

// Two entries are the same when they belong to one family and come to the same rule there,
// whatever their labels. Equal play across families does not count. Probabilities are compared by
// value, so 1/8 equals 0.125, but being close is not enough: 0.66 is not 2/3. An opening left out
// equals the default written out, as with b=1,table=CD and open=C.
TEST(FamilySpellingTest, SameEntry) {
  static const struct {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      // Machines equal after renumbering their reachable states.
      {"fsm:1C1C,1D1D", "fsm:start=2,2C2C,2D2D", true},
      {"fsm:start=5,5C9D,5D5C,9C5C,9D9D", "fsm:1C2D,1D1C,2C1C,2D2D", true},
      {"fsm:1C1C,1D1D", "fsm:1C1C,1D1D,2C2C,2D2D", true},
      {"fsm:1C1C,1D1D,name=a", "fsm:1C1C,1D1D", true},
      {"fsm:1C1C,1D1D", "fsm:open=D,1C1C,1D1D", false},
      {"fsm:1C1C,1D1D", "fsm:1C1C,1D1C", false},
      {"cycler:CDCD", "cycler:CD", true},
      {"cycler:cd", "cycler:CD,name=alt", true},
      {"cycler:CDC", "cycler:CD", false},
      {"cycler:DC", "cycler:CD", false},
      {"lookup:b=1,table=CD", "lookup:b=1,table=CD,open=C", true},
      {"lookup:b=1,table=CD", "lookup:a=0,b=1,c=0,table=cd", true},
      {"lookup:b=1,table=CD", "lookup:b=1,table=CD,open=D", false},
      {"lookup:b=1,table=CD", "lookup:c=1,table=CD", false},
      // A rule written in another family is a different entry.
      {"tft", "fsm:1C1C,1D1D", false},
      {"tft", "lookup:b=1,table=CD", false},
      {"fsm:1C1C,1D1D", "lookup:b=1,table=CD", false},
      {"alld", "cycler:D", false},
      {"fortress3", "fsm:open=D,1C1D,1D2D,2C1D,2D3C,3C3C,3D1D", false},
      // Aliases are their targets.
      {"grim", "grudger", true},
      {"grim", "spiteful", true},
      {"grudger", "spiteful", true},
      {"wsls", "pavlov", true},
      {"wsls", "pavlov:open=C", true},
      {"wsls", "pavlov:open=D", false},
      {"wsls", "tft", false},
      // Presets are their memory-one spellings.
      {"firm-but-fair", "memone:cc=1,cd=0,dc=1,dd=2/3,open=C", true},
      {"firm-but-fair", "memone:cc=1,cd=0,dc=1,dd=0.66,open=C", false},
      {"zdgtft2", "memone:cc=1,cd=1/8,dc=1,dd=1/4", true},
      {"zdgtft2", "memone:cc=1,cd=0.125,dc=1,dd=0.25,open=C", true},
      {"zdgtft2", "firm-but-fair", false},
      // The classics are distinct.
      {"2tft", "hard-tft", false},
      {"anti-tft", "bully", false},
      {"fortress3", "fortress4", false},
      {"soft-majority", "hard-majority", false},
      {"forgiving-tf2t", "tf2t", false},
  };
  for (const auto& c : cases) {
    const strategy_spec a = parse_strategy_spec(c.a);
    const strategy_spec b = parse_strategy_spec(c.b);
    // Both spellings go into the tag, as neither alone tells which row failed.
    const std::string tag = std::string(c.a) + " and " + c.b;
    EXPECT_EQ(c.same, same_entry(a, b)) << tag;
    // Asked both ways round, because a comparison that looked at just one side's family or
    // defaults could answer differently when the two are swapped.
    EXPECT_EQ(c.same, same_entry(b, a)) << tag;
    // The order agrees: neither comes before the other exactly when alike.
    EXPECT_EQ(c.same, !plays_before(a, b) && !plays_before(b, a)) << tag;
  }
}

// The message refuse_repeated_entries() gives; empty when it accepts.
std::string repeated_refusal(const std::vector<std::string>& spellings) {
  std::vector<strategy_spec> entries;
  // Parsing stays outside the try block on purpose: a misspelt entry then fails the test through
  // its exception, where inside the block its complaint would be returned as if it were about a
  // repetition.
  for (const std::string& spelling : spellings) entries.push_back(parse_strategy_spec(spelling));
  try {
    refuse_repeated_entries(entries);
  } catch (const usage_error& error) {
    return error.what();
  }
  return "";
}

// The message names the earlier entry first and quotes both as they were typed, so spiteful, tft,
// grim complains of "spiteful" and "grim" and not of the strategy behind the two aliases. The
// clashing entries need not stand side by side. One spelling given twice gets a shorter message of
// its own.
TEST(FamilySpellingTest, RepeatedEntriesAndSharedNames) {
  // The lists differ in length, from two entries to five, so each row holds a vector.
  static const struct {
    std::vector<std::string> spellings;
    const char* message;  // empty: accepted
  } cases[] = {
      // Tit for tat in three families, fortress3 in two: all different.
      {{"tft", "fsm:1C1C,1D1D", "lookup:b=1,table=CD", "fortress3",
        "fsm:open=D,1C1D,1D2D,2C1D,2D3C,3C3C,3D1D"},
       ""},
      {{"fsm:1C1C,1D1D,name=a", "cycler:CD,name=b", "tft", "lookup:b=1,table=CD,name=c"}, ""},
      // Entries that play alike, however labelled.
      {{"cycler:CDCD", "cycler:CD"},
       "entries \"cycler:CDCD\" and \"cycler:CD\" are the same strategy"},
      {{"fsm:1C1C,1D1D,name=x", "alld", "fsm:start=2,2C2C,2D2D,name=y"},
       "entries \"fsm:1C1C,1D1D,name=x\" and \"fsm:start=2,2C2C,2D2D,name=y\" are the same "
       "strategy"},
      {{"fsm:1C1C,1D1D,name=x", "fsm:1C1C,1D1D,name=x"},
       "entry \"fsm:1C1C,1D1D,name=x\" given twice"},
      {{"grim", "grudger"}, "entries \"grim\" and \"grudger\" are the same strategy"},
      {{"spiteful", "tft", "grim"}, "entries \"spiteful\" and \"grim\" are the same strategy"},
      {{"wsls", "pavlov"}, "entries \"wsls\" and \"pavlov\" are the same strategy"},
      {{"firm-but-fair", "memone:cc=1,cd=0,dc=1,dd=2/3,open=C"},
       "entries \"firm-but-fair\" and \"memone:cc=1,cd=0,dc=1,dd=2/3,open=C\" are the same "
       "strategy"},
      // Different entries shown under one name.
      {{"fsm:1C1C,1D1D,name=x", "cycler:CD,name=x"},
       "entries \"fsm:1C1C,1D1D,name=x\" and \"cycler:CD,name=x\" are both named \"x\""},
      {{"tft", "fsm:1C1C,1D1D,name=tft"},
       "entries \"tft\" and \"fsm:1C1C,1D1D,name=tft\" are both named \"tft\""},
      {{"cycler:C,name=allc", "alld", "allc"},
       "entries \"cycler:C,name=allc\" and \"allc\" are both named \"allc\""},
      {{"lookup:b=1,table=CD,name=z", "cycler:D,name=y", "fsm:1C1C,1D1D,name=z"},
       "entries \"lookup:b=1,table=CD,name=z\" and \"fsm:1C1C,1D1D,name=z\" are both named "
       "\"z\""},
  };
  // Two different entries may not share a shown name, and a plain name counts as one: an fsm:
  // entry labelled tft clashes with tft itself. Without its label the same machine is accepted
  // beside tft, since it is then shown by its spelling.
  for (const auto& c : cases) {
    std::string tag;
    // Each spelling gets its own brackets because spellings contain commas, which would not show
    // where one ends and the next begins.
    for (const std::string& spelling : c.spellings) tag += "[" + spelling + "]";
    EXPECT_EQ(c.message, repeated_refusal(c.spellings)) << tag;
  }
}

}  // namespace
}  // namespace dilemma
