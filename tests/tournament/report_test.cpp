// Tests for tournament/round_robin and tournament/report: a small
// tournament worked out by hand, reproducibility with a seed whatever the
// number of threads, and the CSV and SVG texts.

#include "tournament/report.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tournament/round_robin.h"
#include "tournament/strategy_spec.h"

namespace dilemma {
namespace {

tournament_setup setup_of(const std::vector<const char*>& names, int32_t rounds,
                          uint64_t repetitions, uint64_t seed = 0, unsigned jobs = 1) {
  tournament_setup setup;
  for (const char* name : names) setup.entries.push_back(parse_strategy_spec(name));
  setup.rounds = rounds;
  setup.repetitions = repetitions;
  setup.seed = seed;
  setup.jobs = jobs;
  return setup;
}

// ALLD, ALLC and tit for tat, 10 rounds, 3 repetitions. Per match, from the
// payoff table (3 each for C C, 1 each for D D, 5 to a defector against a
// cooperator who gets 0) and the move rules:
//   alld-alld  D D every round:             10 and 10
//   alld-allc  D C every round:             50 and 0
//   alld-tft   D C, then D D nine times:    5 + 9 = 14 and 0 + 9 = 9
//   allc-allc, allc-tft, tft-tft  C C:      30 and 30
// Totals over 3 repetitions, a match against itself counting both seats:
//   alld  3 * (10 + 10) + 3 * 50 + 3 * 14 = 60 + 150 + 42 = 252
//   allc  3 * (30 + 30) + 3 * 0  + 3 * 30 = 180 + 0 + 90  = 270
//   tft   3 * (30 + 30) + 3 * 9  + 3 * 30 = 180 + 27 + 90 = 297
// Rounds behind each total: 2 * 30 against itself + 30 + 30 = 120, so the
// means are 297 / 120 = 2.475, 270 / 120 = 2.25 and 252 / 120 = 2.1.
// ALLD wins all six matches against the others (50 > 0, 14 > 9); ALLC and
// tit for tat draw their three; a match against itself counts for nothing.
// Matrix cells: the row's payoff per round, against itself the mean of both
// seats: alld-tft 42 / 30 = 1.4, tft-alld 27 / 30 = 0.9.
TEST(ReportTest, SmallTournamentByHand) {
  const tournament_setup setup = setup_of({"alld", "allc", "tft"}, 10, 3);
  const round_robin_results results = play_round_robin(setup);
  EXPECT_EQ(18u, match_count(setup));

  static const struct {
    size_t entry;
    int64_t total;
    uint64_t rounds, wins, draws, losses;
    double mean;
  } ranking[] = {
      {2, 297, 120, 0, 3, 3, 2.475},
      {1, 270, 120, 0, 3, 3, 2.25},
      {0, 252, 120, 6, 0, 0, 2.1},
  };
  const std::vector<standing> table = rank_entries(setup, results);
  ASSERT_EQ(3u, table.size());
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(ranking[k].entry, table[k].entry) << "rank " << k + 1;
    EXPECT_EQ(ranking[k].total, table[k].total) << "rank " << k + 1;
    EXPECT_EQ(ranking[k].rounds, table[k].rounds) << "rank " << k + 1;
    EXPECT_EQ(ranking[k].wins, table[k].wins) << "rank " << k + 1;
    EXPECT_EQ(ranking[k].draws, table[k].draws) << "rank " << k + 1;
    EXPECT_EQ(ranking[k].losses, table[k].losses) << "rank " << k + 1;
    EXPECT_DOUBLE_EQ(ranking[k].mean, table[k].mean()) << "rank " << k + 1;
  }

  const double matrix[3][3] = {{1.0, 5.0, 1.4}, {0.0, 3.0, 3.0}, {0.9, 3.0, 3.0}};
  for (size_t row = 0; row < 3; ++row) {
    for (size_t column = 0; column < 3; ++column) {
      EXPECT_DOUBLE_EQ(matrix[row][column], mean_payoff(setup, results, row, column))
          << "row " << row << ", column " << column;
    }
  }

  EXPECT_EQ(
      "rank  strategy  mean/round         total        wins       draws      losses\n"
      "   1  tft           2.4750           297           0           3           3\n"
      "   2  allc          2.2500           270           0           3           3\n"
      "   3  alld          2.1000           252           6           0           0\n"
      "\n"
      "mean payoff per round, row against column\n"
      "            alld    allc     tft\n"
      "alld       1.000   5.000   1.400\n"
      "allc       0.000   3.000   3.000\n"
      "tft        0.900   3.000   3.000\n",
      format_report(setup, results));

  EXPECT_EQ(
      "row,column,row_mean,column_mean,row_wins,column_wins,draws\n"
      "alld,alld,1.000000,1.000000,0,0,3\n"
      "alld,allc,5.000000,0.000000,3,0,0\n"
      "alld,tft,1.400000,0.900000,3,0,0\n"
      "allc,allc,3.000000,3.000000,0,0,3\n"
      "allc,tft,3.000000,3.000000,0,0,3\n"
      "tft,tft,3.000000,3.000000,0,0,3\n",
      format_csv(setup, results));
}

// Equal means and totals keep the order in which the entries were named;
// cooperators among themselves all earn 3 per round.
TEST(ReportTest, TiesKeepTheNamedOrder) {
  static const struct {
    std::vector<const char*> names;
    std::vector<size_t> order;
  } cases[] = {
      {{"allc", "tft"}, {0, 1}},
      {{"tft", "allc"}, {0, 1}},
      {{"tf2t", "allc", "spiteful"}, {0, 1, 2}},
      // Not a tie: spiteful 198, allc 180, alld 168 (2 repetitions).
      {{"spiteful", "alld", "allc"}, {0, 2, 1}},
  };
  for (const auto& c : cases) {
    const tournament_setup setup = setup_of(c.names, 10, 2);
    const std::vector<standing> table = rank_entries(setup, play_round_robin(setup));
    std::vector<size_t> order;
    for (const standing& s : table) order.push_back(s.entry);
    EXPECT_EQ(c.order, order) << c.names[0] << " first";
  }
}

// Long enough that a pair is split into several pieces of work.
tournament_setup random_setup(uint64_t seed, unsigned jobs) {
  return setup_of({"random", "stochastic", "tft-forgive", "tft:open=random", "allc",
                   "stochastic:y=0.5,p=0.5,q=0.5"},
                  10, 2500, seed, jobs);
}

TEST(ReportTest, SeedGivesTheSameResultsWhateverTheThreads) {
  const tournament_setup one = random_setup(2024, 1);
  const round_robin_results first = play_round_robin(one);
  for (unsigned jobs : {1u, 2u, 3u}) {
    const tournament_setup other = random_setup(2024, jobs);
    const round_robin_results again = play_round_robin(other);
    EXPECT_EQ(format_report(one, first), format_report(other, again)) << jobs << " jobs";
    EXPECT_EQ(format_csv(one, first), format_csv(other, again)) << jobs << " jobs";
    EXPECT_EQ(format_svg(one, first), format_svg(other, again)) << jobs << " jobs";
  }

  const tournament_setup next = random_setup(2025, 2);
  EXPECT_NE(format_csv(one, first), format_csv(next, play_round_robin(next)));

  // The seeded draws are fair: a random player earns 5 or 3 per round
  // against ALLC with equal chances (4 on average), and against another
  // random player 3, 0, 5 or 1 (2.25); 25000 rounds put the mean within
  // about 0.01 of these.
  EXPECT_NEAR(4.0, mean_payoff(one, first, 0, 4), 0.05);
  EXPECT_NEAR(2.25, mean_payoff(one, first, 0, 0), 0.05);
  // Half-and-half players against each other: each round is C or D with
  // one chance in two whatever came before.
  EXPECT_NEAR(2.25, mean_payoff(one, first, 5, 5), 0.05);
}

// A name with a comma or a quote is quoted in the CSV, doubling the quote.
TEST(ReportTest, CsvQuotesNames) {
  tournament_setup setup = setup_of({"stochastic:y=1,p=1,q=0", "alld"}, 10, 1);
  const round_robin_results results = play_round_robin(setup);
  std::string csv = format_csv(setup, results);
  // Tit for tat's moves (y = 1, p = 1, q = 0) against ALLD: 9 and 14.
  EXPECT_NE(std::string::npos,
            csv.find("\n\"stochastic:y=1,p=1,q=0\",alld,0.900000,1.400000,0,1,0\n"))
      << csv;
  setup.entries[1].name = "say \"D\"";
  csv = format_csv(setup, results);
  EXPECT_NE(std::string::npos,
            csv.find("\n\"say \"\"D\"\"\",\"say \"\"D\"\"\",1.000000,1.000000,0,0,1\n"))
      << csv;
}

// Why `text` is not a well-formed XML document, or empty if it is. Knows
// the declaration, comments, elements with quoted attributes, character
// data and the five predefined and numeric character references; that is
// all an SVG written by the program may use.
std::string xml_fault(std::string_view text) {
  size_t at = 0;
  auto fault = [&](const std::string& what) { return what + " at offset " + std::to_string(at); };
  auto is_name_start = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':';
  };
  auto is_name_char = [&](char c) {
    return is_name_start(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
  };
  auto name = [&]() {
    const size_t start = at;
    if (at < text.size() && is_name_start(text[at])) {
      while (at < text.size() && is_name_char(text[at])) ++at;
    }
    return std::string(text.substr(start, at - start));
  };
  auto blanks = [&]() {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\n' || text[at] == '\t' ||
                                text[at] == '\r')) {
      ++at;
    }
  };
  // A reference after '&': "amp;", "#38;", "#x26;" and so on.
  auto reference = [&]() {
    const size_t semicolon = text.find(';', at);
    if (semicolon == std::string_view::npos) return false;
    const std::string_view body = text.substr(at + 1, semicolon - at - 1);
    bool ok = body == "amp" || body == "lt" || body == "gt" || body == "quot" || body == "apos";
    if (!ok && body.size() > 1 && body[0] == '#') {
      const bool hex = body[1] == 'x';
      ok = body.size() > (hex ? 2u : 1u);
      for (size_t k = hex ? 2 : 1; k < body.size(); ++k) {
        const char c = body[k];
        ok = ok && ((c >= '0' && c <= '9') ||
                    (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))));
      }
    }
    if (ok) at = semicolon + 1;
    return ok;
  };

  if (text.substr(0, 5) == "<?xml") {
    const size_t end = text.find("?>");
    if (end == std::string_view::npos) return fault("unterminated declaration");
    at = end + 2;
  }
  std::vector<std::string> open;
  bool root_seen = false;
  for (;;) {
    if (open.empty()) blanks();
    if (at == text.size()) break;
    if (text[at] != '<') {
      if (open.empty()) return fault("text outside the root element");
      if (text[at] == '&') {
        if (!reference()) return fault("bad reference");
      } else {
        ++at;
      }
      continue;
    }
    if (text.substr(at, 4) == "<!--") {
      const size_t end = text.find("-->", at + 4);
      if (end == std::string_view::npos) return fault("unterminated comment");
      at = end + 3;
      continue;
    }
    if (text.substr(at, 2) == "</") {
      at += 2;
      const std::string closing = name();
      blanks();
      if (at == text.size() || text[at] != '>') return fault("bad end tag");
      if (open.empty() || open.back() != closing) return fault("mismatched </" + closing + ">");
      open.pop_back();
      ++at;
      continue;
    }
    ++at;
    if (open.empty() && root_seen) return fault("second root element");
    root_seen = true;
    const std::string element = name();
    if (element.empty()) return fault("bad element name");
    std::set<std::string> attributes;
    for (;;) {
      const size_t before = at;
      blanks();
      if (at == text.size()) return fault("unterminated start tag");
      if (text[at] == '>') {
        open.push_back(element);
        ++at;
        break;
      }
      if (text.substr(at, 2) == "/>") {
        at += 2;
        break;
      }
      if (at == before) return fault("no blank before an attribute");
      const std::string attribute = name();
      if (attribute.empty()) return fault("bad attribute name");
      if (!attributes.insert(attribute).second) return fault("repeated attribute " + attribute);
      blanks();
      if (at == text.size() || text[at] != '=') return fault("attribute without a value");
      ++at;
      blanks();
      if (at == text.size() || (text[at] != '"' && text[at] != '\'')) {
        return fault("unquoted attribute value");
      }
      const char quote = text[at++];
      while (at < text.size() && text[at] != quote) {
        if (text[at] == '<') return fault("'<' in an attribute value");
        if (text[at] == '&') {
          if (!reference()) return fault("bad reference");
        } else {
          ++at;
        }
      }
      if (at == text.size()) return fault("unterminated attribute value");
      ++at;
    }
  }
  if (!open.empty()) return fault("<" + open.back() + "> not closed");
  if (!root_seen) return fault("no root element");
  return {};
}

// The checker itself tells good documents from bad ones.
TEST(ReportTest, XmlChecker) {
  static const char* const good[] = {
      "<a/>",
      "<?xml version=\"1.0\"?>\n<a x=\"1\" y='2'><b>t &amp; &#60; &#x3C;</b><!-- c --></a>\n",
  };
  static const char* const bad[] = {
      "",           "<a>",          "<a></b>",         "<a><b></a></b>", "<a/><b/>",
      "<a>x & y</a>", "<a>x < y</a>", "<a x=\"<\"/>",  "<a x=1/>",      "<a x=\"1\" x=\"2\"/>",
      "text<a/>",   "<a x=\"1\"y=\"2\"/>", "<a>&bogus;</a>",
  };
  for (const char* text : good) EXPECT_EQ("", xml_fault(text)) << text;
  for (const char* text : bad) EXPECT_NE("", xml_fault(text)) << text;
}

size_t occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

TEST(ReportTest, SvgIsWellFormedWithEscapedNames) {
  tournament_setup setup = setup_of({"alld", "allc", "tft", "random"}, 10, 20, 5);
  const round_robin_results results = play_round_robin(setup);
  std::string svg = format_svg(setup, results);
  EXPECT_EQ("", xml_fault(svg)) << svg;
  EXPECT_EQ(0u, svg.find("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg "));
  EXPECT_EQ(1u, occurrences(svg, "xmlns=\"http://www.w3.org/2000/svg\""));
  EXPECT_EQ(16u, occurrences(svg, "<rect "));
  // Each name labels a row and a column.
  EXPECT_EQ(2u, occurrences(svg, ">tft</text>"));
  // ALLD against ALLC: 5 per round; ALLC against ALLD: 0.
  EXPECT_EQ(1u, occurrences(svg, ">5.00</text>"));

  setup.entries[0].name = "a&b";
  setup.entries[1].name = "<x>";
  setup.entries[2].name = "say \"D\"";
  svg = format_svg(setup, results);
  EXPECT_EQ("", xml_fault(svg)) << svg;
  EXPECT_EQ(2u, occurrences(svg, ">a&amp;b</text>"));
  EXPECT_EQ(2u, occurrences(svg, ">&lt;x&gt;</text>"));
  EXPECT_EQ(2u, occurrences(svg, ">say &quot;D&quot;</text>"));
  EXPECT_EQ(std::string::npos, svg.find("a&b"));
}

}  // namespace
}  // namespace dilemma
