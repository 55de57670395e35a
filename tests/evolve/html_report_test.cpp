// Tests for dilemma-evolve's --html page: the commands that run a model
// again, and an ecology page made from results written by hand.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "evolve/html_report.h"
#include "research/setup/strategy_spec.h"

namespace dilemma {
namespace {

// Shared base for the tests below: tft and alld with 4 and 3 copies and seed 4. Fields not set
// here keep their defaults, and the merge test's expected command relies on that for its rounds
// and payoffs.
evolve_options two_entries(evolve_model model) {
  evolve_options options;
  options.model = model;
  options.common.setup.entries = {parse_strategy_spec("tft"), parse_strategy_spec("alld")};
  // Parallel to the entries above: index 0 belongs to tft, so the commands print 'tft*4' and
  // 'alld*3'.
  options.counts = {4, 3};
  options.common.setup.seed = 4;
  return options;
}

TEST(EvolveHtmlTest, OwnCommandGetsTheDrawnSeedAfterTheModel) {
  const evolve_options options = two_entries(evolve_model::moran);
  // The false says that no seed was typed, so the command has to add the one in the options to be
  // repeatable.
  evolve_invocation invocation{{"moran", "--runs", "60", "tft*4", "alld*3"}, false, {}};
  // Arguments holding a * are expected in single quotes, since a shell could expand them as file
  // patterns; plain words stay bare.
  EXPECT_EQ(std::vector<std::string>{"dilemma-evolve moran --seed 4 --runs 60 'tft*4' 'alld*3'"},
            evolve_commands(options, invocation));
  // The options still hold seed 4, but now the arguments must come back as given, without a second
  // --seed.
  invocation.seed_given = true;
  EXPECT_EQ(std::vector<std::string>{"dilemma-evolve moran --runs 60 'tft*4' 'alld*3'"},
            evolve_commands(options, invocation));
}

TEST(EvolveHtmlTest, MergeShowsEachShardWithTheFilesSettingsThenTheMerge) {
  evolve_options options = two_entries(evolve_model::moran);
  options.generations = 1000;
  options.runs = 60;
  options.mutation = 0.01;
  options.common.setup.noise = 0.125;
  // The two orders differ on purpose: shard numbers follow the file list, so 'm 1.json' is 1/2,
  // while the closing merge command keeps the argument order, m2.json first.
  const evolve_invocation invocation{{"--merge", "m2.json", "m 1.json"}, true,
                                     {"m 1.json", "m2.json"}};
  const std::string settings =
      " --rounds 10 --noise 0.125 --payoffs 3,0,5,1 --seed 4 --generations 1000 --runs 60 "
      "--mutation 0.01 'tft*4' 'alld*3'";
  EXPECT_EQ((std::vector<std::string>{
                "dilemma-evolve moran --shard 1/2 --json 'm 1.json'" + settings,
                "dilemma-evolve moran --shard 2/2 --json m2.json" + settings,
                "dilemma-evolve --merge m2.json 'm 1.json'"}),
            evolve_commands(options, invocation));
}

// Two entries, one generation by hand: tft and alld at 1/2 each, then
// 0.6 and 0.4; the matrix of the default payoffs' one-round values.
TEST(EvolveHtmlTest, EcologyPageHoldsSharesFigurePairsAndCommand) {
  evolution run;
  run.options = two_entries(evolve_model::ecology);
  // Replaces the helper's 4 and 3, so that equal counts agree with the starting shares of 1/2.
  run.options.counts = {1, 1};
  run.options.generations = 1;
  run.trajectory = {{0.5, 0.5}, {0.6, 0.4}};
  run.trajectory_end = 1;
  run.matrix = {{3, 0}, {5, 1}};
  // An empty value means the share never fell below the threshold; the table shows it as "never".
  run.fell_below = {std::nullopt, std::nullopt};
  const std::string page =
      format_evolve_html(run, {"dilemma-evolve ecology --seed 4 tft alld"});
  EXPECT_NE(std::string::npos, page.find("<title>dilemma-evolve ecology: 2 strategies</title>"));
  EXPECT_NE(std::string::npos, page.find("<table class=\"sortable\" id=\"shares\">"));
  // Each share appears twice: unrounded in data-value and with six decimals as text.
  EXPECT_NE(std::string::npos,
            page.find("<tr><td>tft</td><td class=\"number\" data-value=\"0.5\">0.500000</td>"
                      "<td class=\"number\" data-value=\"0.6\">0.600000</td>"
                      "<td class=\"number\">never</td></tr>"));
  EXPECT_NE(std::string::npos, page.find("<figure id=\"trajectory\">\n<svg"));
  // Row against column, in the order given: alld earns T = 5 against tft.
  const char* const pairs[] = {
      "<td>tft</td><td>tft</td><td class=\"number\" data-value=\"3\">3</td>",
      "<td>tft</td><td>alld</td><td class=\"number\" data-value=\"0\">0</td>",
      "<td>alld</td><td>tft</td><td class=\"number\" data-value=\"5\">5</td>",
      "<td>alld</td><td>alld</td><td class=\"number\" data-value=\"1\">1</td>"};
  for (const char* pair : pairs) {
    EXPECT_NE(std::string::npos, page.find(pair)) << pair;
  }
  // Holds for the whole page, the inline SVG included, so even a namespace address there would
  // fail this.
  EXPECT_EQ(std::string::npos, page.find("http"));
  EXPECT_NE(std::string::npos,
            page.find("<pre class=\"command\"><code>dilemma-evolve ecology --seed 4 tft "
                      "alld</code></pre>"));
}

}  // namespace
}  // namespace dilemma
