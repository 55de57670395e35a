// Tests for the tournament's --html page: the commands that play it again,
// and the page's tables and figures for results worked by hand
// (tests/tournament/hand_results.h).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/occurrences.h"
#include "tests/tournament/hand_results.h"
#include "tournament/html_report.h"

namespace dilemma {
namespace {

using test_support::occurrences;

// The rows of the table with id `id`: its <tr> after the heading's.
size_t table_rows(const std::string& page, const std::string& id) {
  // Both quotes are part of the search text, so an id that merely begins with this one does not
  // match.
  const size_t start = page.find("id=\"" + id + "\"");
  if (start == std::string::npos) return 0;
  // Ending at the first closing tag after the id keeps the rows of later tables out of the count.
  const size_t end = page.find("</table>", start);
  // The subtraction relies on the heading being one plain <tr>, so a table with only its heading
  // gives 0.
  return occurrences(page.substr(start, end - start), "<tr>") - 1;
}

TEST(HtmlReportTest, OwnCommandGetsTheDrawnSeed) {
  const run_setup setup = setup_named({"tft", "alld"}, 10, 100);  // seed 7
  // The seed is not among the arguments here, so the expected command takes 7 from the setup. The
  // 10 rounds and 100 repetitions stay out of it, since the arguments are repeated as given.
  tournament_invocation invocation{{"--html", "my page.html", "tft", "alld"}, false, {}};
  EXPECT_EQ(std::vector<std::string>{"dilemma-tournament --seed 7 --html 'my page.html' tft alld"},
            tournament_commands(setup, invocation));
  invocation.arguments = {"--seed", "7", "tft", "alld"};
  invocation.seed_given = true;
  EXPECT_EQ(std::vector<std::string>{"dilemma-tournament --seed 7 tft alld"},
            tournament_commands(setup, invocation));
}

TEST(HtmlReportTest, MergeShowsEachShardWithTheFilesSettingsThenTheMerge) {
  run_setup setup = setup_named({"tft", "alld", "tft:open=D"}, 12, 15, false);
  setup.noise = 0.05;
  setup.payoffs = {4, 0, 6, 1};
  // The two file orders differ on purpose: shard numbers follow the last list, so a.json is 1/2,
  // while the merge command keeps the order of the arguments.
  const tournament_invocation invocation{
      {"--merge", "--html", "m.html", "b c.json", "a.json"}, true, {"a.json", "b c.json"}};
  const std::string settings =
      " --rounds 12 --noise 0.05 --payoffs 4,0,6,1 --seed 7 --repetitions 15 --no-self-play "
      "tft alld tft:open=D";
  EXPECT_EQ((std::vector<std::string>{
                "dilemma-tournament --shard 1/2 --json a.json" + settings,
                "dilemma-tournament --shard 2/2 --json 'b c.json'" + settings,
                "dilemma-tournament --merge --html m.html 'b c.json' a.json"}),
            tournament_commands(setup, invocation));
  // The setup still holds 12 rounds, but a random length puts --continuation in place of --rounds,
  // and self-play drops --no-self-play.
  setup.random_length = true;
  setup.continuation = 0.75;
  setup.self_play = true;
  EXPECT_EQ("dilemma-tournament --shard 1/2 --json a.json --continuation 0.75 --noise 0.05 "
            "--payoffs 4,0,6,1 --seed 7 --repetitions 15 tft alld tft:open=D",
            tournament_commands(setup, invocation).front());
}

// ALLD, ALLC, TFT: alld ranks first (7.4 / 3), tft second (2.3), allc
// last (2); with self-play nine ordered pairs, without six.
TEST(HtmlReportTest, PageHoldsRankingFiguresPairsAndCommands) {
  for (const bool self_play : {true, false}) {
    // The names must stay in this order, because alld_allc_tft fills its results by index: 0 alld,
    // 1 allc, 2 tft.
    const run_setup setup = setup_named({"alld", "allc", "tft"}, 10, 3, self_play);
    const std::string page =
        format_html(setup, alld_allc_tft(self_play), {"dilemma-tournament --seed 7 alld allc tft"});
    EXPECT_NE(std::string::npos, page.find("<title>dilemma-tournament: 3 strategies</title>"));
    EXPECT_NE(std::string::npos,
              page.find("<li>3 strategies, 10 rounds, 3 repetitions, seed 7</li>"));
    EXPECT_EQ(3u, table_rows(page, "ranking"));
    const size_t alld = page.find("<td>alld</td>", page.find("id=\"ranking\""));
    const size_t tft = page.find("<td>tft</td>", page.find("id=\"ranking\""));
    const size_t allc = page.find("<td>allc</td>", page.find("id=\"ranking\""));
    // Position in the page stands for rank. The order is the same without self-play: 3.2, 1.95,
    // 1.5.
    EXPECT_LT(alld, tft);
    EXPECT_LT(tft, allc);
    EXPECT_EQ(self_play ? 9u : 6u, table_rows(page, "pairs"));
    EXPECT_NE(std::string::npos, page.find("<figure id=\"heatmap\">\n<svg"));
    EXPECT_NE(std::string::npos, page.find("<figure id=\"boxplot\">\n<svg"));
    EXPECT_EQ(2u, occurrences(page, "<svg"));
    // An XML declaration may only open a document, so the figures set inside the page must come
    // without one.
    EXPECT_EQ(std::string::npos, page.find("<?xml"));
    // This rules out absolute web links and also the SVG namespace address, which inline SVG in
    // HTML does not need.
    EXPECT_EQ(std::string::npos, page.find("http"));
    EXPECT_NE(std::string::npos,
              page.find("<pre class=\"command\"><code>dilemma-tournament --seed 7 alld allc "
                        "tft</code></pre>"));
  }
}

}  // namespace
}  // namespace dilemma
