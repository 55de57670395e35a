// Tests for tournament/options and tournament/strategy_spec: the command
// line and the spelling of entries, accepted and refused.

#include "tournament/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "research/setup/strategy_spec.h"
#include "tests/support/declared_options.h"
#include "tests/support/temporary_file.h"

namespace dilemma {
namespace {

// The tail that an "unknown strategy" message carries, compared character by character, its
// leading space included. A strategy name added, renamed or moved in the parser's list must change
// here at the same place, or each unknown-name check in these tests fails. memone-grid is accepted
// as an entry by parse_options but has no place in this list.
const std::string known_names =
    " (known: alld, allc, tft, pavlov, tf2t, spiteful, random, stochastic, tft-forgive, "
    "memone, gtft, extort2, firm-but-fair, zdgtft2, 2tft, hard-tft, forgiving-tf2t, gradual, prober, alternator, soft-majority, hard-majority, handshake, anti-tft, bully, fortress3, fortress4, fsm, lookup, cycler, wsls, grudger, grim)";

// Every refused command line, with the one-line message that names its fault.
TEST(OptionsTest, RefusedCommandLines) {
  // A row is one command line and its refusal. Rows that hold several faults pin the order of
  // checking: with "--jobs", "0", "bogus" the message is about --jobs, since its value is refused
  // before the unknown name is reported. New rows need only the two fields, because the loop below
  // treats them alike.
  static const struct {
    // The words after the program's name, one element to a word as the shell would hand them over.
    // That is how a word can hold a space or a newline, as "al\nld" does.
    std::vector<std::string> arguments;
    // The whole message, except that a row for an unknown strategy leaves out the list of known
    // names, which the loop adds.
    const char* message;
  } cases[] = {
      // Strategy names
      {{"bogus"}, "unknown strategy \"bogus\""},
      {{"TFT"}, "unknown strategy \"TFT\""},
      {{"tft", ""}, "unknown strategy \"\""},
      {{"-x"}, "unknown strategy \"-x\""},
      {{"mega"}, "unknown strategy \"mega\""},
      {{"bogus:open=C"}, "unknown strategy \"bogus\""},
      {{"--", "--rounds"}, "unknown strategy \"--rounds\""},
      // Control characters are shown escaped: the message stays one line.
      {{"al\nld"}, "unknown strategy \"al\\nld\""},
      {{"\ttft\x1b[2J"}, "unknown strategy \"\\ttft\\x1b[2J\""},
      // Parameters
      {{"tft:opening=C"}, "bad parameter \"opening=C\" in \"tft:opening=C\" (tft takes open)"},
      {{"tft:open"}, "bad parameter \"open\" in \"tft:open\" (tft takes open)"},
      {{"tft:"}, "bad parameter \"\" in \"tft:\" (tft takes open)"},
      {{"alld:open=C"}, "bad parameter \"open=C\" in \"alld:open=C\" (alld takes no parameters)"},
      {{"stochastic:y=0.5,"},
       "bad parameter \"\" in \"stochastic:y=0.5,\" (stochastic takes y,p,q)"},
      {{"stochastic:forgive=0.1"},
       "bad parameter \"forgive=0.1\" in \"stochastic:forgive=0.1\" (stochastic takes y,p,q)"},
      {{"tft-forgive:y=0.1"},
       "bad parameter \"y=0.1\" in \"tft-forgive:y=0.1\" (tft-forgive takes forgive)"},
      {{"tft:open=C,open=D"}, "parameter \"open\" given twice in \"tft:open=C,open=D\""},
      {{"stochastic:p=0.5,y=1,p=0.5"},
       "parameter \"p\" given twice in \"stochastic:p=0.5,y=1,p=0.5\""},
      // Probabilities
      {{"stochastic:y=1.5"},
       "bad value \"1.5\" for y in \"stochastic:y=1.5\": a probability from 0 to 1 is expected"},
      {{"stochastic:p=-0.1"},
       "bad value \"-0.1\" for p in \"stochastic:p=-0.1\": a probability from 0 to 1 is expected"},
      {{"stochastic:q="},
       "bad value \"\" for q in \"stochastic:q=\": a probability from 0 to 1 is expected"},
      {{"stochastic:q=nan"},
       "bad value \"nan\" for q in \"stochastic:q=nan\": a probability from 0 to 1 is expected"},
      {{"tft-forgive:forgive=5%"},
       "bad value \"5%\" for forgive in \"tft-forgive:forgive=5%\": a probability from 0 to 1 is "
       "expected"},
      {{"tft-forgive:forgive= 0.1"},
       "bad value \" 0.1\" for forgive in \"tft-forgive:forgive= 0.1\": a probability from 0 to 1 "
       "is expected"},
      {{"tft-forgive:forgive=inf"},
       "bad value \"inf\" for forgive in \"tft-forgive:forgive=inf\": a probability from 0 to 1 "
       "is expected"},
      // The exact value typed is checked, before rounding to a float.
      {{"tft-forgive:forgive=1.00000001"},
       "bad value \"1.00000001\" for forgive in \"tft-forgive:forgive=1.00000001\": a "
       "probability from 0 to 1 is expected"},
      {{"stochastic:y=1.000000000000000000000000000001"},
       "bad value \"1.000000000000000000000000000001\" for y in "
       "\"stochastic:y=1.000000000000000000000000000001\": a probability from 0 to 1 is "
       "expected"},
      {{"stochastic:p=-1e-50"},
       "bad value \"-1e-50\" for p in \"stochastic:p=-1e-50\": a probability from 0 to 1 is "
       "expected"},
      {{"stochastic:p=0.11e1"},
       "bad value \"0.11e1\" for p in \"stochastic:p=0.11e1\": a probability from 0 to 1 is "
       "expected"},
      {{"stochastic:p=1e"},
       "bad value \"1e\" for p in \"stochastic:p=1e\": a probability from 0 to 1 is expected"},
      {{"stochastic:p=."},
       "bad value \".\" for p in \"stochastic:p=.\": a probability from 0 to 1 is expected"},
      {{"stochastic:p=+0.5"},
       "bad value \"+0.5\" for p in \"stochastic:p=+0.5\": a probability from 0 to 1 is "
       "expected"},
      {{"stochastic:p=0x1p-1"},
       "bad value \"0x1p-1\" for p in \"stochastic:p=0x1p-1\": a probability from 0 to 1 is "
       "expected"},
      {{"stochastic:p=1e99999999999999999999"},
       "bad value \"1e99999999999999999999\" for p in \"stochastic:p=1e99999999999999999999\": "
       "a probability from 0 to 1 is expected"},
      // The same entry twice, however spelt.
      {{"alld", "tft", "alld"}, "entry \"alld\" given twice"},
      {{"tft", "tft:open=C"}, "entries \"tft\" and \"tft:open=C\" are the same strategy"},
      {{"pavlov:open=d", "pavlov:open=D"},
       "entries \"pavlov:open=d\" and \"pavlov:open=D\" are the same strategy"},
      {{"stochastic", "stochastic:q=0.2,y=0.9"},
       "entries \"stochastic\" and \"stochastic:q=0.2,y=0.9\" are the same strategy"},
      {{"tft-forgive:forgive=0.5", "tft-forgive:forgive=5e-1"},
       "entries \"tft-forgive:forgive=0.5\" and \"tft-forgive:forgive=5e-1\" are the same "
       "strategy"},
      // The memory-one family
      {{"memone:cc=2"},
       "bad value \"2\" for cc in \"memone:cc=2\": a probability from 0 to 1 is expected"},
      {{"memone:open=X"},
       "bad value \"X\" for open in \"memone:open=X\": C, D or a probability from 0 to 1 is "
       "expected"},
      {{"memone:open=random"},
       "bad value \"random\" for open in \"memone:open=random\": C, D or a probability from 0 "
       "to 1 is expected"},
      {{"memone:y=1"}, "bad parameter \"y=1\" in \"memone:y=1\" (memone takes cc,cd,dc,dd,open)"},
      {{"gtft:g=4/3"},
       "bad value \"4/3\" for g in \"gtft:g=4/3\": a probability from 0 to 1 is expected"},
      {{"gtft:g=1/0"},
       "bad value \"1/0\" for g in \"gtft:g=1/0\": a probability from 0 to 1 is expected"},
      {{"gtft:g=-1/3"},
       "bad value \"-1/3\" for g in \"gtft:g=-1/3\": a probability from 0 to 1 is expected"},
      {{"gtft:g=0.5/1"},
       "bad value \"0.5/1\" for g in \"gtft:g=0.5/1\": a probability from 0 to 1 is expected"},
      {{"gtft:g=1/"},
       "bad value \"1/\" for g in \"gtft:g=1/\": a probability from 0 to 1 is expected"},
      {{"extort2:open=C"},
       "bad parameter \"open=C\" in \"extort2:open=C\" (extort2 takes no parameters)"},
      {{"gtft", "gtft:g=1/3"}, "entries \"gtft\" and \"gtft:g=1/3\" are the same strategy"},
      {{"memone", "memone:cc=1,cd=0,dc=1,dd=0,open=C"},
       "entries \"memone\" and \"memone:cc=1,cd=0,dc=1,dd=0,open=C\" are the same strategy"},
      {{"extort2", "memone:cc=8/9,cd=1/2,dc=1/3,dd=0"},
       "entries \"extort2\" and \"memone:cc=8/9,cd=1/2,dc=1/3,dd=0\" are the same strategy"},
      // The research options
      {{"--noise", "1.5"}, "bad value \"1.5\" for --noise: a probability from 0 to 1 is expected"},
      {{"--noise=-0.1"},
       "bad value \"-0.1\" for --noise: a probability from 0 to 1 is expected"},
      {{"--continuation", "1"},
       "bad value \"1\" for --continuation: a probability from 0 to below 1 is expected"},
      {{"--continuation", "3/3"},
       "bad value \"3/3\" for --continuation: a probability from 0 to below 1 is expected"},
      {{"--continuation", "0.9", "--rounds", "5"},
       "options --rounds and --continuation exclude each other"},
      {{"--rounds=5", "--continuation=0.5"},
       "options --rounds and --continuation exclude each other"},
      {{"--payoffs", "3,0,5"},
       "bad value \"3,0,5\" for --payoffs: R,S,T,P, four numbers from -1000000 to 1000000, is "
       "expected"},
      {{"--payoffs", "3,0,5,1,2"},
       "bad value \"3,0,5,1,2\" for --payoffs: R,S,T,P, four numbers from -1000000 to 1000000, "
       "is expected"},
      {{"--payoffs", "3,,5,1"},
       "bad value \"3,,5,1\" for --payoffs: R,S,T,P, four numbers from -1000000 to 1000000, is "
       "expected"},
      {{"--payoffs", "3,0,inf,1"},
       "bad value \"3,0,inf,1\" for --payoffs: R,S,T,P, four numbers from -1000000 to 1000000, "
       "is expected"},
      {{"--payoffs", "3,0,5,1e7"},
       "bad value \"3,0,5,1e7\" for --payoffs: R,S,T,P, four numbers from -1000000 to 1000000, "
       "is expected"},
      {{"--no-self-play=yes"}, "option --no-self-play takes no value"},
      {{"--json"}, "option --json needs a value"},
      {{"--boxplot="}, "option --boxplot needs a file name"},
      {{"--ranking-csv="}, "option --ranking-csv needs a file name"},
      {{"--scores-csv"}, "option --scores-csv needs a value"},
      // --svg-size: two whole numbers of pixels, 200 to 16384 each.
      {{"--svg-size", "199x300"},
       "bad value \"199x300\" for --svg-size: each side from 200 to 16384 pixels is expected"},
      {{"--svg-size=300x16385"},
       "bad value \"300x16385\" for --svg-size: each side from 200 to 16384 pixels is "
       "expected"},
      {{"--svg-size", "0x0"},
       "bad value \"0x0\" for --svg-size: each side from 200 to 16384 pixels is expected"},
      {{"--svg-size", "680"},
       "bad value \"680\" for --svg-size: WIDTHxHEIGHT in pixels, such as 680x480 is expected"},
      {{"--svg-size", "680x"},
       "bad value \"680x\" for --svg-size: WIDTHxHEIGHT in pixels, such as 680x480 is expected"},
      {{"--svg-size", "680X480"},
       "bad value \"680X480\" for --svg-size: WIDTHxHEIGHT in pixels, such as 680x480 is "
       "expected"},
      {{"--svg-size", "680.5x480"},
       "bad value \"680.5x480\" for --svg-size: WIDTHxHEIGHT in pixels, such as 680x480 is "
       "expected"},
      {{"--svg-size", "-680x480"},
       "bad value \"-680x480\" for --svg-size: WIDTHxHEIGHT in pixels, such as 680x480 is "
       "expected"},
      {{"--svg-size", "680x480x2"},
       "bad value \"680x480x2\" for --svg-size: WIDTHxHEIGHT in pixels, such as 680x480 is "
       "expected"},
      {{"--svg-size", " 680x480"},
       "bad value \" 680x480\" for --svg-size: WIDTHxHEIGHT in pixels, such as 680x480 is "
       "expected"},
      {{"--svg-size"}, "option --svg-size needs a value"},
      {{"--shard", "1/2", "--seed", "1", "--json", "s.json", "--svg-size", "340x340"},
       "option --svg-size cannot be given with --shard: give it to --merge"},
      {{"--play", "--svg-size", "340x340", "tft", "alld"},
       "option --svg-size cannot be given with --play, which plays one match"},
      // The merged outputs belong to the merge, not to a shard.
      {{"--shard", "1/2", "--seed", "1", "--json", "s.json", "--ranking-csv", "r.csv"},
       "option --ranking-csv cannot be given with --shard: give it to --merge"},
      {{"--shard", "1/2", "--seed", "1", "--json", "s.json", "--scores-csv", "s.csv"},
       "option --scores-csv cannot be given with --shard: give it to --merge"},
      {{"--shard", "1/2", "--seed", "1", "--json", "s.json", "--html", "p.html"},
       "option --html cannot be given with --shard: give it to --merge"},
      {{"--html="}, "option --html needs a file name"},
      {{"--play", "--html", "p.html", "tft", "alld"},
       "option --html cannot be given with --play, which plays one match"},
      // Openings
      {{"tft:open=X"}, "bad value \"X\" for open in \"tft:open=X\": C, D or random is expected"},
      {{"pavlov:open="}, "bad value \"\" for open in \"pavlov:open=\": C, D or random is expected"},
      {{"pavlov:open=Random"},
       "bad value \"Random\" for open in \"pavlov:open=Random\": C, D or random is expected"},
      // Counts
      {{"--rounds", "0"}, "bad value \"0\" for --rounds: a whole number from 1 to 100000 is expected"},
      {{"--rounds", "100001"},
       "bad value \"100001\" for --rounds: a whole number from 1 to 100000 is expected"},
      {{"--rounds", "abc"},
       "bad value \"abc\" for --rounds: a whole number from 1 to 100000 is expected"},
      {{"--rounds=-5"}, "bad value \"-5\" for --rounds: a whole number from 1 to 100000 is expected"},
      {{"--rounds", "10x"},
       "bad value \"10x\" for --rounds: a whole number from 1 to 100000 is expected"},
      {{"--rounds="}, "bad value \"\" for --rounds: a whole number from 1 to 100000 is expected"},
      {{"--repetitions", "0"},
       "bad value \"0\" for --repetitions: a whole number from 1 to 100000000 is expected"},
      {{"--repetitions", "100000001"},
       "bad value \"100000001\" for --repetitions: a whole number from 1 to 100000000 is expected"},
      {{"--jobs", "0"}, "bad value \"0\" for --jobs: a whole number from 1 to 256 is expected"},
      {{"--jobs", "257"}, "bad value \"257\" for --jobs: a whole number from 1 to 256 is expected"},
      {{"--seed", "-1"},
       "bad value \"-1\" for --seed: a whole number from 0 to 18446744073709551615 is expected"},
      {{"--seed", "18446744073709551616"},
       "bad value \"18446744073709551616\" for --seed: a whole number from 0 to "
       "18446744073709551615 is expected"},
      // Option names and values
      {{"--frobnicate"}, "unknown option \"--frobnicate\""},
      {{"--round=5"}, "unknown option \"--round\""},
      {{"--Rounds", "5"}, "unknown option \"--Rounds\""},
      {{"--rounds"}, "option --rounds needs a value"},
      {{"tft", "--seed"}, "option --seed needs a value"},
      {{"--csv"}, "option --csv needs a value"},
      {{"--csv="}, "option --csv needs a file name"},
      {{"--svg", ""}, "option --svg needs a file name"},
      {{"--help=x"}, "option --help takes no value"},
      {{"--version="}, "option --version takes no value"},
      // The first fault is the one named, whatever its kind.
      {{"--jobs", "0", "bogus"}, "bad value \"0\" for --jobs: a whole number from 1 to 256 is expected"},
      {{"--bogus", "--rounds", "0"}, "unknown option \"--bogus\""},
      {{"--rounds", "0", "--bogus"},
       "bad value \"0\" for --rounds: a whole number from 1 to 100000 is expected"},
      {{"--rounds", "0", "--csv"},
       "bad value \"0\" for --rounds: a whole number from 1 to 100000 is expected"},
      // A value is the next argument, whatever it looks like.
      {{"--seed", "--"},
       "bad value \"--\" for --seed: a whole number from 0 to 18446744073709551615 is expected"},
      {{"--jobs", "--rounds=5"},
       "bad value \"--rounds=5\" for --jobs: a whole number from 1 to 256 is expected"},
      // Short names are never grouped; other single dashes are entries.
      {{"-hV"}, "unknown strategy \"-hV\""},
      {{"-"}, "unknown strategy \"-\""},
      {{"-h=1"}, "unknown strategy \"-h=1\""},
      // A flag given a value is not given: the arguments stay entries.
      {{"bogus", "--merge=1"}, "unknown strategy \"bogus\""},
  };
  // A row that fails does not stop the loop: the checks inside record their failure and go on, so
  // one run shows the bad rows together.
  for (const auto& c : cases) {
    // Names the row in a failure. The brackets keep the borders between words visible: {"--jobs",
    // "--rounds=5"} shows as [--jobs][--rounds=5], which cannot be mistaken for one word.
    std::string tag;
    for (const std::string& argument : c.arguments) tag += "[" + argument + "]";
    std::string expected = c.message;
    // rfind with position 0 can match only at the start, so this asks whether the message begins
    // with the words. For "bogus" the expected text becomes unknown strategy "bogus" followed by
    // known_names; a message such as "unknown option" stays as the row has it.
    if (expected.rfind("unknown strategy", 0) == 0) expected += known_names;
    // A try block rather than EXPECT_THROW, because the text of the exception is compared as well
    // as its type. An exception of another type is not caught here; it leaves the loop and
    // GoogleTest reports the test as failed.
    try {
      // The second argument is the count of cores, which sets the default of --jobs (see the
      // Defaults test). It plays no part in the messages expected here.
      parse_options(c.arguments, 2);
      // Reached only if parse_options returned, that is, the faulty command line was taken as
      // good.
      ADD_FAILURE() << tag << ": accepted";
    } catch (const usage_error& error) {
      // The expected side is a std::string, so the characters are compared and not the pointers,
      // and a failure prints both texts.
      EXPECT_EQ(expected, error.what()) << tag;
    }
    // An entry alone is refused by the entry parser with the same words.
    if (c.arguments.size() == 1 && c.arguments[0].rfind("--", 0) != 0) {
      // Rows of one word that does not begin with "--" come here, such as "-x" or "tft:opening=C".
      // A word like "--rounds=" is option syntax, and a row of two words, such as "alld" given
      // with a second entry, can have a fault that no single entry has.
      EXPECT_THROW(parse_strategy_spec(c.arguments[0]), usage_error) << tag;
    }
  }
}

// Accepted spellings, one entry at a time, with the fields the spelling does not touch checked
// too. "stochastic:q=0,y=1" sets q to 0 and y to 1 in either order, while p must stay at its
// default 0.9 and forgive at 0.05. The defaults are expected even for entries that take no such
// parameter, alld among them, so a change of one default touches most rows.
TEST(OptionsTest, Entries) {
  static const struct {
    // Both the input and the expected name: an entry keeps the spelling it was given.
    const char* text;
    // The opening has no part in the code: tft, "tft:open=D" and "tft:open=c" are all 3.
    int32_t code;
    // Stays cooperate wherever the text gives no open, also for alld and random, so the field
    // alone does not tell the first move of such an entry.
    opening_move opening;
    // Expected to the last bit, as the float nearest to the decimal typed. Going through a double
    // would fail the row just below 1 - 2^-25: that text is about 1e-27 under the halfway point, a
    // double rounds it onto the point itself, and the second rounding then ties to 1 instead of
    // 0.99999994f.
    float y, p, q, forgive;
  } cases[] = {
      {"alld", 1, opening_move::cooperate, 0.9f, 0.9f, 0.2f, 0.05f},
      {"allc", 2, opening_move::cooperate, 0.9f, 0.9f, 0.2f, 0.05f},
      {"tft", 3, opening_move::cooperate, 0.9f, 0.9f, 0.2f, 0.05f},
      {"tft:open=D", 3, opening_move::defect, 0.9f, 0.9f, 0.2f, 0.05f},
      {"tft:open=d", 3, opening_move::defect, 0.9f, 0.9f, 0.2f, 0.05f},
      {"tft:open=c", 3, opening_move::cooperate, 0.9f, 0.9f, 0.2f, 0.05f},
      {"pavlov:open=random", 4, opening_move::random, 0.9f, 0.9f, 0.2f, 0.05f},
      {"tf2t", 5, opening_move::cooperate, 0.9f, 0.9f, 0.2f, 0.05f},
      {"spiteful", 6, opening_move::cooperate, 0.9f, 0.9f, 0.2f, 0.05f},
      {"random", 7, opening_move::cooperate, 0.9f, 0.9f, 0.2f, 0.05f},
      {"stochastic", 8, opening_move::cooperate, 0.9f, 0.9f, 0.2f, 0.05f},
      {"stochastic:q=0,y=1", 8, opening_move::cooperate, 1.0f, 0.9f, 0.0f, 0.05f},
      {"stochastic:y=0.5,p=.25,q=1e-1", 8, opening_move::cooperate, 0.5f, 0.25f, 0.1f, 0.05f},
      {"tft-forgive", 11, opening_move::cooperate, 0.9f, 0.9f, 0.2f, 0.05f},
      {"tft-forgive:forgive=0", 11, opening_move::cooperate, 0.9f, 0.9f, 0.2f, 0.0f},
      {"tft-forgive:forgive=1", 11, opening_move::cooperate, 0.9f, 0.9f, 0.2f, 1.0f},
      // In range as typed, then rounded: below the smallest float is 0.
      {"tft-forgive:forgive=1e-50", 11, opening_move::cooperate, 0.9f, 0.9f, 0.2f, 0.0f},
      {"tft-forgive:forgive=-0", 11, opening_move::cooperate, 0.9f, 0.9f, 0.2f, 0.0f},
      {"tft-forgive:forgive=0.1e1", 11, opening_move::cooperate, 0.9f, 0.9f, 0.2f, 1.0f},
      {"tft-forgive:forgive=100e-2", 11, opening_move::cooperate, 0.9f, 0.9f, 0.2f, 1.0f},
      {"tft-forgive:forgive=1.000", 11, opening_move::cooperate, 0.9f, 0.9f, 0.2f, 1.0f},
      {"tft-forgive:forgive=000.5E+0", 11, opening_move::cooperate, 0.9f, 0.9f, 0.2f, 0.5f},
      {"tft-forgive:forgive=1e-99999999999999999999", 11, opening_move::cooperate, 0.9f, 0.9f,
       0.2f, 0.0f},
      // Just below 1 - 2^-25, halfway between 1 and the float under it.
      {"stochastic:y=0.999999970197677612304687499", 8, opening_move::cooperate,
       0.99999994f, 0.9f, 0.2f, 0.05f},
      // 1 - 2^-25 is halfway: ties go to the even neighbour, 1.
      {"stochastic:y=0.99999997019767761230468750", 8, opening_move::cooperate, 1.0f, 0.9f,
       0.2f, 0.05f},
  };
  // Each entry is parsed on its own, so rows that mean the same strategy, such as "tft" and
  // "tft:open=c", can stand side by side; parse_options would refuse them in one command line.
  for (const auto& c : cases) {
    const strategy_spec spec = parse_strategy_spec(c.text);
    // The name is the text as typed and not a normal form: "tft:open=d" keeps its small d,
    // although its opening equals that of "tft:open=D".
    EXPECT_EQ(c.text, spec.name) << c.text;
    EXPECT_EQ(c.code, spec.code) << c.text;
    // C and D are read in either case. The word random is not: "pavlov:open=Random" is among the
    // refused command lines.
    EXPECT_EQ(c.opening, spec.opening) << c.text;
    EXPECT_EQ(c.y, spec.y) << c.text;
    EXPECT_EQ(c.p, spec.p) << c.text;
    EXPECT_EQ(c.q, spec.q) << c.text;
    // Compared by value, so the row with forgive=-0 holds for a zero of either sign.
    EXPECT_EQ(c.forgive, spec.forgive) << c.text;
  }
}

// The memory-one family: the chances after CC, CD, DC, DD and in round 1.
TEST(OptionsTest, MemoryOneEntries) {
  // What a row does not set keeps the family's defaults 1, 0, 1, 0 and opening 1, which are tit
  // for tat's. So "memone:dd=0.25,open=1/2" gives 1, 0, 1, 0.25 and 0.5.
  static const struct {
    const char* text;
    // In the order cc, cd, dc, dd, open, each the chance of cooperating. gtft's one parameter g
    // fills both cd and dd: g=0.1 gives 1, 0.1, 1, 0.1, 1. The expected fractions are written as
    // 1.0f / 3 and 8.0f / 9 because dividing two exact floats rounds once, to the float nearest to
    // the true quotient.
    memory_one_probabilities chances;
  } cases[] = {
      {"memone", {1, 0, 1, 0, 1}},
      {"memone:cc=1,cd=0,dc=1,dd=0,open=C", {1, 0, 1, 0, 1}},
      {"memone:cc=1,cd=0,dc=0,dd=1,open=D", {1, 0, 0, 1, 0}},
      {"memone:dd=0.25,open=1/2", {1, 0, 1, 0.25f, 0.5f}},
      {"gtft", {1, 1.0f / 3, 1, 1.0f / 3, 1}},
      {"gtft:g=0.1", {1, 0.1f, 1, 0.1f, 1}},
      {"gtft:g=2/20", {1, 0.1f, 1, 0.1f, 1}},
      {"extort2", {8.0f / 9, 0.5f, 1.0f / 3, 0, 1}},
      // Fractions are rounded once: 1/3 and 2/6 and 0333/999 are one value.
      {"memone:cc=2/6,cd=0333/999,dc=00/7,dd=7/7,open=1/3", {1.0f / 3, 1.0f / 3, 0, 1, 1.0f / 3}},
  };
  for (const auto& c : cases) {
    const strategy_spec spec = parse_strategy_spec(c.text);
    // gtft and extort2 share the code of memone and differ from it by their chances alone. That is
    // why the refused command lines can hold "extort2" against a memone entry with its four
    // numbers and call them the same strategy.
    EXPECT_EQ(memory_one_code, spec.code) << c.text;
    EXPECT_EQ(c.chances.cc, spec.memory_one.cc) << c.text;
    EXPECT_EQ(c.chances.cd, spec.memory_one.cd) << c.text;
    EXPECT_EQ(c.chances.dc, spec.memory_one.dc) << c.text;
    EXPECT_EQ(c.chances.dd, spec.memory_one.dd) << c.text;
    // The opening is a number in this family: C is 1, D is 0, and 1/2 is 0.5. It lies in
    // memory_one.open, apart from the opening field that tft and pavlov set.
    EXPECT_EQ(c.chances.open, spec.memory_one.open) << c.text;
  }
}

// The names of the field in the order of its entries, so that one comparison checks which entries
// there are, how many and in what order.
std::vector<std::string> names_of(const tournament_options& options) {
  std::vector<std::string> names;
  for (const strategy_spec& entry : options.common.setup.entries) names.push_back(entry.name);
  return names;
}

// Without the options, as on the command line.
std::string refusal_of(const std::vector<std::string>& arguments) {
  // Gives the refusal as a string, so that a test can compare a whole message in one expression.
  // Only usage_error is turned into text; another exception passes through and fails the test that
  // called.
  try {
    parse_options(arguments, 2);
  } catch (const usage_error& error) {
    // Copied into the returned string here, since the text of what() lives no longer than the
    // exception.
    return error.what();
  }
  return "";
}

// The entries of a file take the place of --entries among the others.
TEST(OptionsTest, EntriesFromAFile) {
  // Two entries among lines that must give none: a comment, a blank line, Windows line ends,
  // leading spaces and a comment after an entry. A carriage return or a space left on a name would
  // show in the comparison of names below.
  const test_support::temporary_file file(
      "# the field\r\ntft\r\n\n  memone-grid:step=1   # sixteen\r\n");
  // The expected field in the order of the command line: alld from before the option, the file's
  // entries in its place, pavlov from after it.
  std::vector<std::string> expected = {"alld", "tft"};
  // With step=1 each of the four chances is 0 or 1, which makes 2 x 2 x 2 x 2 = 16 entries. cc
  // changes slowest and dd fastest, so the loops must be nested in this order to match the names
  // from cc=0,cd=0,dc=0,dd=0 to cc=1,cd=1,dc=1,dd=1.
  for (const char* cc : {"0", "1"}) {
    for (const char* cd : {"0", "1"}) {
      for (const char* dc : {"0", "1"}) {
        for (const char* dd : {"0", "1"}) {
          // A grid entry is named by its four chances, and no open appears because the grid was
          // given none.
          expected.push_back(std::string("memone:cc=") + cc + ",cd=" + cd + ",dc=" + dc +
                             ",dd=" + dd);
        }
      }
    }
  }
  expected.push_back("pavlov");
  // The field is accepted with tft and memone:cc=1,cd=0,dc=1,dd=0 side by side. The two react
  // alike, but they are different entries to the check for duplicates.
  EXPECT_EQ(expected, names_of(parse_options({"alld", "--entries", file.path(), "pavlov"}, 2)));
  // One tft and sixteen from the grid, with the file name joined by "=". The default field is not
  // added when the entries come from a file alone.
  EXPECT_EQ(17u, parse_options({"--entries=" + file.path()}, 2).common.setup.entries.size());
  // After "--" it is an entry like any other.
  EXPECT_EQ("unknown strategy \"--entries\"" + known_names, refusal_of({"--", "--entries"}));

  // Two different faults: no word follows the option at all, or a value is there but names no
  // file. The first is found before a file name can be looked at.
  EXPECT_EQ("option --entries needs a value", refusal_of({"tft", "--entries"}));
  EXPECT_EQ("option --entries needs a file name", refusal_of({"--entries="}));
  EXPECT_EQ("option --entries needs a file name", refusal_of({"--entries", ""}));
  // Entries of the file and of the command line are one list.
  EXPECT_EQ("entry \"tft\" given twice", refusal_of({"tft", "--entries", file.path()}));
  // Reading a file twice is no fault in itself; it is refused because its first entry, tft, then
  // comes a second time.
  EXPECT_EQ("entry \"tft\" given twice",
            refusal_of({"--entries", file.path(), "--entries", file.path()}));
  // The message names the earlier entry first. The grid's entry has the chances of a plain memone,
  // so the two are the same strategy under different names.
  EXPECT_EQ("entries \"memone:cc=1,cd=0,dc=1,dd=0\" and \"memone\" are the same strategy",
            refusal_of({"--entries", file.path(), "memone"}));
  // A fault names the file and the line; the first fault is the one named.
  file.put("tft\n\nmemone-grid:step=0.3\n");
  EXPECT_EQ(file.path() + ":3: bad value \"0.3\" for step in \"memone-grid:step=0.3\": 1/m for a "
                          "whole number m from 1 to 20 (0.25, 1/3, ...) is expected",
            refusal_of({"--entries", file.path()}));
  // The file still holds the bad grid, but bogus comes before it on the command line and so is the
  // fault named.
  EXPECT_EQ("unknown strategy \"bogus\"" + known_names,
            refusal_of({"bogus", "--entries", file.path()}));
  // The words after the last colon are the system's own for a missing file, and in the next check
  // for a directory. They are compared as they stand, so these two checks depend on the platform's
  // wording.
  EXPECT_EQ("cannot read \"" + file.directory() + "/none\": No such file or directory",
            refusal_of({"tft", "--entries", file.directory() + "/none"}));
  EXPECT_EQ("cannot read \"" + file.directory() + "\": Is a directory",
            refusal_of({"--entries", file.directory()}));
}

// A step of 0.25 gives five values for each chance: 0, 0.25, 0.5, 0.75 and 1. That is 5 x 5 x 5 x
// 5 = 625 entries, and tft before and alld after them make 627. The grid therefore fills the
// indices 1 to 625, from all zeros to all ones.
TEST(OptionsTest, GridEntries) {
  const tournament_options options = parse_options({"tft", "memone-grid:step=0.25", "alld"}, 2);
  // ASSERT and not EXPECT, since the lines below read up to index 626 and must not run on a
  // shorter field.
  ASSERT_EQ(627u, options.common.setup.entries.size());
  EXPECT_EQ("tft", options.common.setup.entries[0].name);
  EXPECT_EQ("memone:cc=0,cd=0,dc=0,dd=0", options.common.setup.entries[1].name);
  EXPECT_EQ("memone:cc=1,cd=1,dc=1,dd=1", options.common.setup.entries[625].name);
  EXPECT_EQ("alld", options.common.setup.entries[626].name);
  // step must be given, while open may be left out, as the grid above does.
  EXPECT_EQ("missing parameter \"step\" in \"memone-grid\" (memone-grid takes step,open)",
            refusal_of({"memone-grid"}));
  // The two grids share their corners, because the steps 1 and 1/2 both reach 0 and 1. The first
  // entry of the second grid is already there as the first of the first. Its name ends in open=D
  // although one grid gave the opening before the step and the other after it.
  EXPECT_EQ("entry \"memone:cc=0,cd=0,dc=0,dd=0,open=D\" given twice",
            refusal_of({"memone-grid:step=1,open=D", "memone-grid:open=D,step=1/2"}));
}

// The options of noise, length, payoffs and outputs, first all set away from their defaults, then
// the drawing size by itself, then the defaults. Values come both as the next word and after "=",
// and two of them begin with a dash or hold one: "-" for --json and "4,-1.5,5,0" for --payoffs.
TEST(OptionsTest, ResearchOptions) {
  const tournament_options options =
      parse_options({"--noise", "1/20", "--continuation=0.9", "--payoffs", "4,-1.5,5,0",
                     "--no-self-play", "--json", "-", "--boxplot", "b.svg", "tft", "alld"},
                    2);
  // The noise is held as a double, and 1/20 must give the very double that 0.05 does. A value kept
  // as a float on the way would not compare equal.
  EXPECT_EQ(0.05, options.common.setup.noise);
  EXPECT_TRUE(options.common.setup.random_length);
  EXPECT_EQ(0.9, options.common.setup.continuation);
  // The order typed is R, S, T, P. The four numbers 4, -1.5, 5 and 0 all differ, so two of them
  // swapped would be noticed.
  EXPECT_EQ(4.0, options.common.setup.payoffs.reward);
  EXPECT_EQ(-1.5, options.common.setup.payoffs.sucker);
  EXPECT_EQ(5.0, options.common.setup.payoffs.temptation);
  EXPECT_EQ(0.0, options.common.setup.payoffs.punishment);
  EXPECT_FALSE(options.common.setup.self_play);
  // The parser keeps "-" as it stands and gives it no meaning of its own.
  EXPECT_EQ("-", options.common.json_path);
  EXPECT_EQ("b.svg", options.boxplot_path);
  // Asking for a drawing, here by --boxplot, does not count as giving its size.
  EXPECT_FALSE(options.common.svg_size.given());

  // --svg-size: both sides as given, the limits included.
  static const struct {
    // The sides 200 and 16384 are the ends of the range; 199 and 16385 are among the refused
    // values. Leading zeros are allowed and the number stays decimal, so 0680 is 680.
    const char* value;
    double width, height;
  } sizes[] = {{"340x340", 340, 340}, {"680x480", 680, 480}, {"200x16384", 200, 16384},
               {"16384x200", 16384, 200}, {"0680x0480", 680, 480}};
  for (const auto& c : sizes) {
    const tournament_options sized = parse_options({"--svg-size", c.value, "tft", "alld"}, 2);
    EXPECT_TRUE(sized.common.svg_size.given()) << c.value;
    EXPECT_EQ(c.width, sized.common.svg_size.width) << c.value;
    EXPECT_EQ(c.height, sized.common.svg_size.height) << c.value;
  }

  // The defaults that the first command line moved away from: no noise, a fixed length, self-play,
  // and the payoffs 3, 0, 5, 1.
  const tournament_options plain = parse_options({"tft"}, 2);
  EXPECT_EQ(0.0, plain.common.setup.noise);
  EXPECT_FALSE(plain.common.setup.random_length);
  EXPECT_TRUE(plain.common.setup.self_play);
  EXPECT_EQ(3.0, plain.common.setup.payoffs.reward);
  EXPECT_EQ(0.0, plain.common.setup.payoffs.sucker);
  EXPECT_EQ(5.0, plain.common.setup.payoffs.temptation);
  EXPECT_EQ(1.0, plain.common.setup.payoffs.punishment);
  // Continuation 0 is a length of 1, not the fixed length.
  const tournament_options zero = parse_options({"--continuation", "0"}, 2);
  // random_length alone tells the two kinds of length apart. Code that tested for a continuation
  // above 0 instead would take this command line for a fixed length.
  EXPECT_TRUE(zero.common.setup.random_length);
  EXPECT_EQ(0.0, zero.common.setup.continuation);
}

// The payoffs make a prisoner's dilemma when T > R > P > S and 2R > T + S, each strictly. The
// first two rows hold both, the second narrowly; the rows expected to be false break at least one,
// ties included: with T = 6 the sum T + S equals 2R = 6.
TEST(OptionsTest, PrisonersDilemmaPayoffs) {
  static const struct {
    // In the order R, S, T, P, the same as on the command line.
    payoff_values payoffs;
    bool dilemma;
  } cases[] = {
      {{3, 0, 5, 1}, true},
      {{3, 0, 5.9, 1}, true},    // 2R = 6 > T + S = 5.9
      {{3, 0, 6, 1}, false},     // 2R = T + S: taking turns pays as well
      {{5, 0, 3, 1}, false},     // stag hunt: R > T
      {{3, 1, 5, 0}, false},     // snowdrift: S > P
      {{1, 0, 0, 0}, false},
      {{3, 0, 5, 3}, false},     // R = P
  };
  for (const auto& c : cases) {
    // A failure prints the four payoffs in the form that --payoffs takes.
    EXPECT_EQ(c.dilemma, is_prisoners_dilemma(c.payoffs))
        << c.payoffs.reward << "," << c.payoffs.sucker << "," << c.payoffs.temptation << ","
        << c.payoffs.punishment;
  }
}

// An empty command line plays a field of nine, the same names and order as the first nine of
// known_names. The strategies after them are played only when they are named.
TEST(OptionsTest, Defaults) {
  // The 3 differs from the count that the other tests pass most often, so jobs being 3 below shows
  // that the default comes from this argument.
  const tournament_options options = parse_options({}, 3);
  const char* const names[] = {"alld",     "allc",   "tft",        "pavlov",     "tf2t",
                               "spiteful", "random", "stochastic", "tft-forgive"};
  // ASSERT, because the loop that follows indexes nine entries.
  ASSERT_EQ(9u, options.common.setup.entries.size());
  for (size_t k = 0; k < 9; ++k) EXPECT_EQ(names[k], options.common.setup.entries[k].name) << k;
  EXPECT_EQ(10, options.common.setup.rounds);
  EXPECT_EQ(100u, options.common.setup.repetitions);
  EXPECT_EQ(3u, options.common.setup.jobs);
  // Tells that the seed did not come from the command line. The number in setup.seed is not
  // checked here, as nothing was asked of it.
  EXPECT_FALSE(options.common.seed_given);
  EXPECT_TRUE(options.common.csv_path.empty());
  EXPECT_TRUE(options.common.svg_path.empty());
  EXPECT_FALSE(options.common.show_help);
  EXPECT_FALSE(options.common.show_version);
  // No count of cores known: one thread.
  EXPECT_EQ(1u, parse_options({}, 0).common.setup.jobs);
}

// Entries and options are mixed on purpose: the entries must come out as tft, tft:open=D, alld,
// with no option's value among them. alld stands after "--", where an ordinary entry is still an
// entry.
TEST(OptionsTest, EveryOption) {
  const tournament_options options =
      parse_options({"--rounds=5", "tft", "--repetitions", "7", "--seed", "18446744073709551615",
                     "--jobs", "256", "--csv", "out.csv", "--svg=out.svg", "tft:open=D",
                     "--ranking-csv", "rank.csv", "--scores-csv=scores.csv", "--html", "p.html",
                     "--", "alld"},
                    2);
  ASSERT_EQ(3u, options.common.setup.entries.size());
  EXPECT_EQ("tft", options.common.setup.entries[0].name);
  EXPECT_EQ("tft:open=D", options.common.setup.entries[1].name);
  EXPECT_EQ("alld", options.common.setup.entries[2].name);
  EXPECT_EQ(5, options.common.setup.rounds);
  EXPECT_EQ(7u, options.common.setup.repetitions);
  // The largest 64-bit number must survive unrounded and without overflow; one more,
  // 18446744073709551616, is refused.
  EXPECT_EQ(UINT64_MAX, options.common.setup.seed);
  EXPECT_TRUE(options.common.seed_given);
  // The upper limit of --jobs, and far above the core count of 2 passed in: a number given
  // replaces the default and is not cut down to the cores.
  EXPECT_EQ(256u, options.common.setup.jobs);
  EXPECT_EQ("out.csv", options.common.csv_path);
  EXPECT_EQ("out.svg", options.common.svg_path);
  EXPECT_EQ("rank.csv", options.ranking_csv_path);
  EXPECT_EQ("scores.csv", options.scores_csv_path);
  EXPECT_EQ("p.html", options.common.html_path);

  // The far ends of the ranges. For the rounds and the repetitions, one more than these is refused
  // in RefusedCommandLines.
  const tournament_options limits =
      parse_options({"--rounds", "100000", "--repetitions=100000000", "--seed=0", "--jobs=1"}, 2);
  EXPECT_EQ(100000, limits.common.setup.rounds);
  EXPECT_EQ(100000000u, limits.common.setup.repetitions);
  EXPECT_EQ(0u, limits.common.setup.seed);
  // 0 is a seed like any other, so only this flag can tell a seed given as 0 from none given.
  EXPECT_TRUE(limits.common.seed_given);
  EXPECT_EQ(1u, limits.common.setup.jobs);

  // Asking for help or the version returns normally with a flag set instead of throwing; what to
  // do with the flag is left to the caller.
  EXPECT_TRUE(parse_options({"--help"}, 1).common.show_help);
  EXPECT_TRUE(parse_options({"-h"}, 1).common.show_help);
  EXPECT_TRUE(parse_options({"tft", "-V"}, 1).common.show_version);
  // After "--" they are entries, and no strategy is called so.
  EXPECT_THROW(parse_options({"--", "-h"}, 1), usage_error);
  EXPECT_TRUE(parse_options({"--version"}, 1).common.show_version);
}

// --merge, wherever it stands, makes every argument a shard file; an
// option's value is never one.
TEST(OptionsTest, MergeTakesShardFiles) {
  // --csv takes the next word as its value, so "--json" is a path here and not an option. What is
  // left over, "a.json" before --merge, "-" after it and "--jobs" after "--", are the shard files
  // in that order.
  const tournament_options options =
      parse_options({"a.json", "--csv", "--json", "--merge", "-", "--", "--jobs"}, 2);
  EXPECT_TRUE(options.common.merge);
  EXPECT_EQ("--json", options.common.csv_path);
  EXPECT_EQ((std::vector<std::string>{"a.json", "-", "--jobs"}), options.common.shard_files);
  // Neither the arguments nor the default field may land here: with --merge the words that would
  // be entries go to shard_files.
  EXPECT_TRUE(options.common.setup.entries.empty());
}

// --play takes two entries and the options of one match; the same entry
// twice is its match against itself. --list-strategies takes no entry, and
// neither gets the default field.
TEST(OptionsTest, PlayAndListStrategies) {
  // The two entries stand at either end with the options between them, and still count as a pair.
  const tournament_options play = parse_options(
      {"--play", "tft", "--rounds", "5", "--noise", "0.1", "--payoffs", "4,0,7,2", "--seed", "3",
       "--json", "-", "--jobs", "2", "alld"},
      2);
  EXPECT_EQ(tournament_mode::play_match, play.mode);
  // The order matters: the first entry is player 1 and the second is player 2.
  EXPECT_EQ((std::vector<std::string>{"tft", "alld"}), names_of(play));
  EXPECT_EQ(5, play.common.setup.rounds);
  EXPECT_EQ(0.1, play.common.setup.noise);
  EXPECT_EQ(3u, play.common.setup.seed);
  EXPECT_EQ("-", play.common.json_path);
  // --play lifts the refusal of two entries that are the same strategy. In a round robin, "tft"
  // and "tft:open=C" together are refused, while here such a pair is the match of a strategy
  // against itself.
  EXPECT_EQ((std::vector<std::string>{"grim", "spiteful"}),
            names_of(parse_options({"grim", "spiteful", "--play"}, 2)));
  EXPECT_EQ((std::vector<std::string>{"tft", "tft:open=C"}),
            names_of(parse_options({"--play", "tft", "tft:open=C", "--continuation", "0.9"}, 2)));

  const tournament_options list = parse_options({"--list-strategies", "--json", "out.json"}, 2);
  EXPECT_EQ(tournament_mode::list_strategies, list.mode);
  // Empty rather than the nine defaults, since the mode plays nothing.
  EXPECT_TRUE(list.common.setup.entries.empty());
  EXPECT_EQ("out.json", list.common.json_path);
  EXPECT_EQ(tournament_mode::round_robin, parse_options({"tft"}, 2).mode);
  // --help goes before what the modes would refuse.
  EXPECT_TRUE(parse_options({"--play", "tft", "--help"}, 2).common.show_help);
  // Without -V this would be refused, because --rounds has no place beside --list-strategies. The
  // checks of what goes with a mode must therefore come after those for help and version, or a
  // user could not ask for help with a faulty line.
  EXPECT_TRUE(parse_options({"--list-strategies", "--rounds", "3", "-V"}, 2).common.show_version);

  // The number of entries is checked once the whole line is read, and the message says how many
  // there were.
  EXPECT_EQ("option --play takes two strategies, player 1's and player 2's: 1 given",
            refusal_of({"--play", "tft"}));
  EXPECT_EQ("option --csv cannot be given with --play, which plays one match",
            refusal_of({"--play", "tft", "alld", "--csv", "a.csv"}));
  EXPECT_EQ("option --list-strategies takes no strategies",
            refusal_of({"--list-strategies", "tft"}));
  // It is the presence of the option that is refused and not its value: 0 is also the default
  // noise. The mode is named only after --noise, so the check cannot be made while the words are
  // still being read in order.
  EXPECT_EQ("option --noise cannot be given with --list-strategies, which plays nothing",
            refusal_of({"--noise", "0", "--list-strategies"}));
  // The clash of the two modes is reported ahead of the strategies, which --list-strategies alone
  // would refuse. The message has one fixed order of the names, although --list-strategies is
  // typed first here.
  EXPECT_EQ("options --play and --list-strategies exclude each other",
            refusal_of({"--list-strategies", "--play", "tft", "alld"}));
}

// Every declared option is in --help and in the manual page, and --help
// shows no other.
TEST(OptionsTest, HelpAndPageShowTheDeclaredOptions) {
  // Declared before the command line that is set up with it, so it is destroyed after it and
  // outlives whatever the declarations may refer to.
  tournament_options options;
  command_line line;
  declare_tournament_options(line, options);
  // Compared with an empty list instead of being asked whether it is empty, so that a failure
  // prints the problems found. DILEMMA_SOURCE_DIR has to be a string literal, since it is joined
  // to the page's path by writing the two side by side.
  EXPECT_EQ(std::vector<std::string>{},
            test_support::declaration_problems(
                line, help_text(), DILEMMA_SOURCE_DIR "/man/dilemma-tournament.6"));
}

}  // namespace
}  // namespace dilemma
