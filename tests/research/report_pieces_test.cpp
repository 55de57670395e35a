// Tests for the pieces of text that both research programs' reports share:
// research/reports/text_table, csv_field and payoffs_text, and the matrix
// of mean payoffs of research/simulation/mean_payoffs.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "research/reports/csv_field.h"
#include "research/reports/payoffs_text.h"
#include "research/reports/text_table.h"
#include "research/simulation/mean_payoffs.h"

namespace dilemma {
namespace {

// Widths by hand: the first column as wide as "none" (4), the second as
// "name" (4), the third as "10.25" (5). The short last row ends after its
// cell; a left-aligned last cell leaves no blanks at the line's end.
TEST(ReportPiecesTest, TextTableAlignsAndTrims) {
  const std::vector<std::vector<std::string>> rows = {
      {"#", "name", "mean"}, {"1", "tft", "2.5"}, {"10", "alld", "10.25"}, {"none"}};
  EXPECT_EQ(
      "   #  name   mean\n"
      "   1  tft     2.5\n"
      "  10  alld  10.25\n"
      "none\n",
      table_text(rows, {column_alignment::right, column_alignment::left}));
  EXPECT_EQ(
      "#     name   mean\n"
      "1      tft    2.5\n"
      "10    alld  10.25\n"
      "none\n",
      table_text(rows, {column_alignment::left, column_alignment::right}));
  EXPECT_EQ("a  bb\nc\n",
            table_text({{"a", "bb"}, {"c", ""}}, {column_alignment::left, column_alignment::left}));
}

// RFC 4180: quotes only around a field holding a comma, a quote, CR or LF,
// every quote inside doubled.
TEST(ReportPiecesTest, CsvFieldQuotesWhatNeedsIt) {
  static const struct {
    std::string text, field;
  } cases[] = {
      {"tft", "tft"},
      {"", ""},
      {"memone:cc=1/3", "memone:cc=1/3"},
      {"stochastic:y=1,p=1,q=0", "\"stochastic:y=1,p=1,q=0\""},
      {"say \"D\"", "\"say \"\"D\"\"\""},
      {"\"", "\"\"\"\""},
      {"two\nlines", "\"two\nlines\""},
      {"cr\r", "\"cr\r\""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.field, csv_field(c.text)) << c.text;
}

// Each payoff with the digits that tell it from its neighbours, in printf's
// %g forms: 1e6 has its exponent 6 at the six digits, so "1e+06"; the
// double next above 3 is 3 + 2^-51 = 3.00000000000000044..., which
// seventeen digits tell from 3.
TEST(ReportPiecesTest, PayoffsText) {
  EXPECT_EQ("payoffs R=3 S=0 T=5 P=1", payoffs_text(payoff_values{}));
  EXPECT_EQ("payoffs R=0.5 S=-1.25 T=1e+06 P=3.0000000000000004",
            payoffs_text({0.5, -1.25, 1e6, std::nextafter(3.0, 4.0)}));
}

// Off the diagonal the row entry's seat of the pair; on it, the mean of
// both seats.
TEST(ReportPiecesTest, MeanPayoffMatrix) {
  round_robin_results results(2, 1);
  results.pair(0, 0).row_mean = 3;
  results.pair(0, 0).column_mean = 2;
  results.pair(0, 1).row_mean = 0.5;
  results.pair(0, 1).column_mean = 4.5;
  results.pair(1, 1).row_mean = 1;
  results.pair(1, 1).column_mean = 1;
  const payoff_matrix expected = {{2.5, 0.5}, {4.5, 1}};
  EXPECT_EQ(expected, mean_payoff_matrix(results));
  EXPECT_EQ(4.5, mean_payoff(results, 1, 0));
}

}  // namespace
}  // namespace dilemma
