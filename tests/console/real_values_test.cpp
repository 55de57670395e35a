/*
 * Feeds short texts to read_real_value and checks the value stored, the line the next read starts
 * from, or the message with which a read ends. The reads run inside the harness, whose result is
 * empty when the lambda finishes and otherwise carries a report. Each case gets its own source and
 * input unit, so no unread text passes to the next case, while one harness serves a whole test.
 * Variables start at a marker value, which shows whether a read stored anything.
 */
#include "console/real_values.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/fatal_harness.h"
#include "tests/support/string_source.h"

namespace dilemma {
namespace {

using test_support::fatal_harness;
using test_support::report_message;
using test_support::string_source;

// No input below spells -99, so finding it after a read proves that nothing was stored.
constexpr float untouched = -99.0f;
constexpr float infinity = std::numeric_limits<float>::infinity();

// The bits of a float, so that a negative zero differs from zero.
std::string bits(float value) {
  char text[16];
  // Zero gives 0x00000000 and negative zero 0x80000000, although == calls them equal. The text
  // takes ten characters and a terminator, which fit in the buffer.
  std::snprintf(text, sizeof text, "0x%08x", static_cast<unsigned>(std::bit_cast<uint32_t>(value)));
  return text;
}

std::string shown(const std::string& input) {
  // Inputs over 60 characters are cut to 57 and three dots, so that the 300-digit cases stay
  // readable in a failure message.
  return input.size() > 60 ? "\"" + input.substr(0, 57) + "...\"" : "\"" + input + "\"";
}

struct real_case {
  std::string input;
  float value;
};

// Exact decimal expansions of binary values near the places where rounding
// to single precision changes its result.
const std::string one_plus_half_ulp = "1.000000059604644775390625";  // 1 + 2^-24
// Halfway between 1 + 2^-23 and 1 + 2^-22. The tie goes up to the even neighbour, 0x1.000004p0,
// while the tie above goes down to 1; only the two together tell ties-to-even from always rounding
// ties one way.
const std::string one_plus_three_half_ulps = "1.000000178813934326171875";  // 1 + 3 * 2^-24
const std::string smallest_subnormal =  // 2^-149
    "1.40129846432481707092372958328991613128026194187651577175706828388979108268586060148663818"
    "836212158203125e-45";
// Halfway between zero and the smallest subnormal. Zero has the even significand, so the tie gives
// zero, and one more in the last digit gives 2^-149.
const std::string half_smallest_subnormal =  // 2^-150
    "7.00649232162408535461864791644958065640130970938257885878534141944895541342930300743319094"
    "181060791015625e-46";
const std::string just_above_half_smallest_subnormal =  // one more in the last digit
    "7.00649232162408535461864791644958065640130970938257885878534141944895541342930300743319094"
    "181060791015626e-46";
// Halfway between the largest subnormal, 0x1.fffffcp-127, and the smallest normal, 0x1p-126. The
// tie goes up to the normal, whose significand is even; one less in the last digit stays
// subnormal.
const std::string below_smallest_normal_by_half_ulp =  // 2^-126 - 2^-150
    "1.17549428075736429172788299103576651332285899275899042768296311842500306496517303855853242"
    "56680905818939208984375e-38";
const std::string just_below_that =  // one less in the last digit
    "1.17549428075736429172788299103576651332285899275899042768296311842500306496517303855853242"
    "56680905818939208984374e-38";
const std::string largest_float = "3.40282346638528859811704183484516925440e+38";  // (2 - 2^-23) * 2^127
// Halfway between the largest float, 2^128 - 2^104, and 2^128, which is out of range. The tie
// rounds up and so becomes infinity, while the integer one below it still gives the largest float.
const std::string overflow_threshold = "340282356779733661637539395458142568448";  // 2^128 - 2^103
const std::string below_overflow_threshold = "340282356779733661637539395458142568447";

// 300 significant digits: the halfway point 1 + 2^-24 padded with zeros,
// ending in `last`.
std::string long_mantissa(char last) {
  // The halfway point has 25 digits, so 274 zeros and `last` make 300. With '0' the value is still
  // a tie and gives 1; with '1' it must round up, which fails if digits far to the right are
  // dropped.
  std::string text = one_plus_half_ulp + std::string(300 - 25 - 1, '0');
  text.push_back(last);
  return text;
}

// Inputs with the exact float each must give, signed zeros included. An exponent may follow its
// sign without a letter, so "5-2" is 0.05 and "5+3" is 5000.
std::vector<real_case> good_cases() {
  const float next_after_one = 0x1.000002p0f;
  return {
      // Spellings of 0.05.
      {".05", 0.05f},
      {"0.05", 0.05f},
      {"+.05", 0.05f},
      {"5e-2", 0.05f},
      {"5E-2", 0.05f},
      {"5d-2", 0.05f},
      {"5D-2", 0.05f},
      {"5-2", 0.05f},
      {"5e-02", 0.05f},
      {"0.5e-1", 0.05f},
      {"  0.05  junk", 0.05f},
      {"\n\n0.05", 0.05f},
      // Plain numbers and signs.
      {"1", 1.0f},
      {"1.", 1.0f},
      {"5", 5.0f},
      {"-5", -5.0f},
      {"+0.25", 0.25f},
      {"5+3", 5000.0f},
      {"5e+3", 5000.0f},
      {"0.5D0", 0.5f},
      {"0", 0.0f},
      {"-0", -0.0f},
      {"-0.0e5", -0.0f},
      {"000000000000000000000000000000001", 1.0f},
      {"0." + std::string(1000, '0') + "5e1000", 0.5f},
      {"1" + std::string(300, '0') + "e-300", 1.0f},
      // The value ends at a terminator.
      {"1/20", 1.0f},
      {"0,05", 0.0f},
      {"0.5 7", 0.5f},
      {"0.5\t7", 0.5f},
      {"0.5\r", 0.5f},
      // No mantissa digits: zero with the sign.
      {".", 0.0f},
      {"+.", 0.0f},
      {"-", -0.0f},
      {"-e5", -0.0f},
      {"2*e5", 0.0f},
      // Repeat counts: only the value counts.
      {"2*.5", 0.5f},
      {"2*-3", -3.0f},
      {"200000000*0.25", 0.25f},
      // Beyond the range: signed infinity or zero, without complaint.
      {"1e39", infinity},
      {"-1e39", -infinity},
      {"1e99999999999999999999", infinity},
      {"1e-50", 0.0f},
      {"-1e-50", -0.0f},
      {"1e-99999999999999999999", 0.0f},
      {"0e99999999999", 0.0f},
      // Infinities.
      {"inf", infinity},
      {"INF", infinity},
      {"+inf", infinity},
      {"-inf", -infinity},
      {"-Infinity", -infinity},
      {"iNfInItY", infinity},
      {"infx", infinity},
      {"Infinity!", infinity},
      {"inf,5", infinity},
      // Rounding to nearest, ties to even.
      {one_plus_half_ulp, 1.0f},
      {one_plus_half_ulp + "0000001", next_after_one},
      {"1.000000059604644775390624", 1.0f},
      {one_plus_three_half_ulps, 0x1.000004p0f},
      {long_mantissa('0'), 1.0f},
      {long_mantissa('1'), next_after_one},
      {"1.000000059604644775390624" + std::string(275, '9'), 1.0f},
      // Subnormals and the bottom of the range.
      {smallest_subnormal, 0x1p-149f},
      {half_smallest_subnormal, 0.0f},
      {"-" + half_smallest_subnormal, -0.0f},
      {just_above_half_smallest_subnormal, 0x1p-149f},
      {half_smallest_subnormal.substr(0, half_smallest_subnormal.size() - 4) +
           std::string(250, '0') + "1e-46",
       0x1p-149f},
      {below_smallest_normal_by_half_ulp, 0x1p-126f},
      {just_below_that, 0x1.fffffcp-127f},
      // The top of the range.
      {largest_float, 0x1.fffffep127f},
      {below_overflow_threshold, 0x1.fffffep127f},
      {overflow_threshold, infinity},
      {"-" + overflow_threshold, -infinity},
  };
}

// Every input is followed by a line "0.75", which the next read must get.
TEST(RealValuesTest, ReadsReals) {
  fatal_harness harness;
  for (const real_case& c : good_cases()) {
    // The second line shows that each read starts on a new line and drops what the last one left.
    // After "  0.05  junk" the next read must skip "junk", and after "200000000*0.25" the unused
    // repeats must not supply its value.
    string_source source(c.input + "\n0.75\n");
    input_unit in(source);
    float value = untouched;
    float next = untouched;
    auto outcome = harness.run([&] {
      read_real_value(in, value);
      read_real_value(in, next);
    });
    // The message is evaluated only when the check fails, which is when `outcome` holds a report
    // to dereference.
    EXPECT_FALSE(outcome) << shown(c.input) << ": " << outcome->report;
    EXPECT_EQ(bits(c.value), bits(value)) << shown(c.input) << " read as " << value;
    EXPECT_EQ(0.75f, next) << shown(c.input);
  }
}

// A NaN equals nothing, itself included, so the result is checked by isnan and its sign bit. The
// parentheses may be empty or hold hexadecimal digits in either case; the digits' effect on the
// payload is not compared.
TEST(RealValuesTest, ReadsNotANumber) {
  static const struct {
    const char* input;
    bool negative;
  } cases[] = {
      {"nan", false}, {"NaN", false},      {"+nan", false}, {"-nan", true},
      {"nan()", false}, {"nan(7fF)", false}, {"-NAN(0)", true}, {"nan(7fF) x", false},
  };
  fatal_harness harness;
  for (const auto& c : cases) {
    string_source source(std::string(c.input) + "\n0.75\n");
    input_unit in(source);
    float value = untouched;
    float next = untouched;
    auto outcome = harness.run([&] {
      read_real_value(in, value);
      read_real_value(in, next);
    });
    EXPECT_FALSE(outcome) << c.input << ": " << outcome->report;
    EXPECT_TRUE(std::isnan(value)) << c.input << " read as " << value;
    EXPECT_EQ(c.negative, std::signbit(value)) << c.input;
    EXPECT_EQ(0.75f, next) << c.input;
  }
}

// A separator or a repeat count with nothing directly after it is a null value: the read succeeds
// but stores nothing. In "3* 0.5" the blank already ends the null value, so 0.5 is neither stored
// nor kept for the next read, which gets 0.75.
TEST(RealValuesTest, NullValueLeavesVariable) {
  static const char* const cases[] = {",", "/", "  ,0.5", "3*", "3* 0.5", "3*,"};
  fatal_harness harness;
  for (const char* input : cases) {
    string_source source(std::string(input) + "\n0.75\n");
    input_unit in(source);
    float value = untouched;
    float next = untouched;
    auto outcome = harness.run([&] {
      read_real_value(in, value);
      read_real_value(in, next);
    });
    EXPECT_FALSE(outcome) << input << ": " << outcome->report;
    EXPECT_EQ(untouched, value) << input;
    EXPECT_EQ(0.75f, next) << input;
  }
}

// The first letter after an optional sign picks the message: i for infinity, n for not-a-number,
// and the general one otherwise. After a repeat count even a well-spelt "inf" or "nan" gets the
// general message. A count of 200000000 is accepted among the good cases, so 200000001 is the
// first to overflow.
TEST(RealValuesTest, RejectsBadReals) {
  constexpr const char* bad_real = "Bad real number in item 1 of list input";
  constexpr const char* bad_infinity = "Bad infinity in item 1 of list input";
  constexpr const char* bad_nan = "Bad not-a-number in item 1 of list input";
  static const struct {
    std::string input;
    const char* message;
  } cases[] = {
      // Wrong forms of a number.
      {"5%", bad_real},
      {"yes", bad_real},
      {"0.0.5", bad_real},
      {"1e", bad_real},
      {"1e+", bad_real},
      {"1d-", bad_real},
      {"1e5.3", bad_real},
      {"1e5e", bad_real},
      {"1ee5", bad_real},
      {"1x", bad_real},
      {"0.5;", bad_real},
      {";", bad_real},
      {"'0.5'", bad_real},
      {"\"0.5\"", bad_real},
      {"0.5\xff", bad_real},
      {"\xff", bad_real},
      // Misplaced repeat counts, and exceptional values after one.
      {"*5", bad_real},
      {"1.5*2", bad_real},
      {".5*2", bad_real},
      {"-5*2", bad_real},
      {"2*3*4", bad_real},
      {"2*inf", bad_real},
      {"2*nan", bad_real},
      // Misspelt infinities.
      {"i", bad_infinity},
      {"in", bad_infinity},
      {"ix", bad_infinity},
      {"-in", bad_infinity},
      {"infin", bad_infinity},
      {"infinit", bad_infinity},
      {"infinite", bad_infinity},
      // Misspelt not-a-numbers.
      {"n", bad_nan},
      {"no", bad_nan},
      {"na", bad_nan},
      {"nax", bad_nan},
      {"-n", bad_nan},
      {"nan(", bad_nan},
      {"nan(7", bad_nan},
      {"nan(7g)", bad_nan},
      {"nan(7 )", bad_nan},
      // Repeat counts.
      {"0*1", "Zero repeat count in item 1 of list input"},
      {"200000001*1", "Repeat count overflow in item 1 of list input"},
  };
  fatal_harness harness;
  for (const auto& c : cases) {
    string_source source(c.input + "\n0.75\n");
    input_unit in(source);
    float value = untouched;
    auto ended = harness.run([&] { read_real_value(in, value); });
    // A fatal assertion, because the checks below dereference `ended`.
    ASSERT_TRUE(ended) << shown(c.input) << " was read as " << value;
    EXPECT_EQ(exit_status::runtime_error, ended->status) << shown(c.input);
    EXPECT_EQ(c.message, report_message(ended->report)) << shown(c.input);
    // A rejected input must leave the variable alone, even where a valid prefix such as the 1 of
    // "1x" came first.
    EXPECT_EQ(untouched, value) << shown(c.input);
  }
}

// The counter rises only after a read returns, so it tells which of the two reads met the end. For
// "0.5" the first read succeeds even without a line break, and the second ends with the counter at
// 1. Blank lines hold no value, so "  \n\n" ends in the first read.
TEST(RealValuesTest, EndOfInput) {
  fatal_harness harness;
  static const struct {
    std::string input;
    int reads_before_end;
  } cases[] = {{"", 0}, {"  \n\n", 0}, {"0.5", 1}, {"0.5\n", 1}};
  for (const auto& c : cases) {
    const std::string& input = c.input;
    string_source source(input);
    input_unit in(source);
    float value = untouched;
    int reads = 0;
    auto ended = harness.run([&] {
      read_real_value(in, value);
      ++reads;
      read_real_value(in, value);
      ++reads;
    });
    ASSERT_TRUE(ended) << shown(input);
    EXPECT_EQ(c.reads_before_end, reads) << shown(input);
    EXPECT_EQ("End of file", report_message(ended->report)) << shown(input);
  }
}

}  // namespace
}  // namespace dilemma
