// Tests for the pieces of the --html pages: escaping, shell quoting, the
// table and figure markup, and a whole page that fetches nothing and sorts
// with its own script (research/reports/html_page, run_commands).

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "research/reports/html_page.h"
#include "research/reports/run_commands.h"
#include "research/setup/strategy_spec.h"
#include "tests/support/occurrences.h"

namespace dilemma {
namespace {

using test_support::occurrences;

// Five characters are replaced: &, <, >, and both kinds of quote, so one function serves text and
// attribute values alike.
TEST(HtmlPageTest, EscapesEveryCharacterThatEndsTextOrAnAttribute) {
  const struct {
    const char* text;
    const char* escaped;
  } cases[] = {
      {"tft", "tft"},
      {"", ""},
      {"a<b>c", "a&lt;b&gt;c"},
      {"R&D", "R&amp;D"},
      {"&amp;", "&amp;amp;"},  // escaped again, not taken as a reference
      {"say \"hi\"", "say &quot;hi&quot;"},
      {"it's", "it&#39;s"},
      {"</script><script>", "&lt;/script&gt;&lt;script&gt;"},
      {"caf\xc3\xa9", "caf\xc3\xa9"},  // UTF-8 passes as it is
  };
  // Each input character must be escaped exactly once. If the replacements were made one after
  // another with & not first, "a<b" would turn into &lt; and then into &amp;lt;.
  for (const auto& c : cases) EXPECT_EQ(c.escaped, html_escaped(c.text)) << c.text;
}

// A word goes bare when the shell would read it unchanged. The empty word needs its two quotes or
// it would vanish from the command line, and ~ needs them because the shell would put the home
// directory in its place.
TEST(HtmlPageTest, QuotesShellWordsOnlyWhenNeeded) {
  const struct {
    const char* word;
    const char* quoted;
  } cases[] = {
      {"tft", "tft"},
      {"--payoffs", "--payoffs"},
      {"3,0,5,1", "3,0,5,1"},
      {"tft:open=D", "tft:open=D"},
      {"dir/file.json", "dir/file.json"},
      {"", "''"},
      {"tft*9", "'tft*9'"},
      {"shard 1.json", "'shard 1.json'"},
      {"$HOME", "'$HOME'"},
      {"two(and)one", "'two(and)one'"},
      {"it's", "'it'\\''s'"},
      {"a;b", "'a;b'"},
      {"~", "'~'"},
      {"caf\xc3\xa9 1", "'caf\xc3\xa9 1'"},  // UTF-8 as it is
      // Control characters and bytes that are not UTF-8 escaped as the
      // messages show them, in $'...', which reads them back; its own
      // backslashes and quotes escaped too.
      {"a\x1b[31m.html", "$'a\\x1b[31m.html'"},
      {"r\xff.html", "$'r\\xff.html'"},
      {"line\nbreak", "$'line\\nbreak'"},
      {"it's\t\\", "$'it\\'s\\t\\\\'"},
  };
  // In it's the single quote cannot stand inside single quotes, so the expected text closes them,
  // adds an escaped quote and opens them again: 'it' then \' then 's'.
  for (const auto& c : cases) EXPECT_EQ(c.quoted, shell_quoted(c.word)) << c.word;
  // Words are quoted one by one and joined with single spaces, so the quotes surround tft*9 alone.
  // Quoting the joined line would make it a single word.
  EXPECT_EQ("dilemma-evolve moran 'tft*9' alld",
            shell_command({"dilemma-evolve", "moran", "tft*9", "alld"}));
}

// The number after the words is the place where the option goes in: 2 puts it after the program
// and its subcommand and ahead of the entries. The flag tells whether the words already hold a
// seed, and if so they come back unchanged.
TEST(HtmlPageTest, PutsTheSeedInOnlyWhenItWasDrawn) {
  const std::vector<std::string> words = {"dilemma-evolve", "moran", "tft*9", "alld"};
  EXPECT_EQ((std::vector<std::string>{"dilemma-evolve", "moran", "--seed", "12", "tft*9", "alld"}),
            with_seed(words, 2, false, 12));
  EXPECT_EQ(words, with_seed(words, 2, true, 12));
  // The largest 64-bit seed must be printed in full; passing through a signed or floating type
  // would alter it. Place 1 is also the end of this one-word list, so adding at the very end is
  // covered.
  EXPECT_EQ((std::vector<std::string>{"p", "--seed", "18446744073709551615"}),
            with_seed({"p"}, 1, false, UINT64_MAX));
}

TEST(HtmlPageTest, SpellsSharedSettingsSoThatTheyReadBack) {
  run_setup fixed;
  fixed.rounds = 12;
  fixed.noise = 0.1;
  fixed.seed = 5;
  fixed.payoffs = {4, 0.5, 7, 1.25};
  // The four payoffs form one word joined by commas, since the option takes a single value.
  // Numbers are written in their short form, 0.5 and not 0.500000.
  EXPECT_EQ((std::vector<std::string>{"--rounds", "12", "--noise", "0.1", "--payoffs",
                                      "4,0.5,7,1.25", "--seed", "5"}),
            shared_setting_words(fixed));
  run_setup random_length;
  // With a random length, --continuation takes the place of --rounds, so there are again four
  // options with a value each, eight words in all.
  random_length.random_length = true;
  random_length.continuation = 0.9999999;  // six digits would print 1
  random_length.noise = 1.0 / 3;
  const std::vector<std::string> words = shared_setting_words(random_length);
  // Stops the test if words are missing, as the lines below index into the list.
  ASSERT_EQ(8u, words.size());
  EXPECT_EQ("--continuation", words[0]);
  // Exact equality is meant here. The printed word has to read back as the very same double, or a
  // repeated run would play with slightly different settings.
  EXPECT_EQ(0.9999999, std::stod(words[1]));
  EXPECT_EQ(1.0 / 3, std::stod(words[3]));
  EXPECT_EQ("3,0,5,1", words[5]);
}

// A table made to be awkward, used both by the markup test and by the whole page. Its first cell
// holds all five characters that need escaping, its caption holds angle brackets, and its last row
// has a number cell whose value is NaN. The flag beside each heading marks the column as numeric.
html_table sample_table() {
  return {"ranking",
          "Ranking <by mean>",
          {{"strategy", false}, {"mean", true}},
          {{{"<b>&\"x'", {}}, number_cell("2.5", 2.5)},
           {{"tft", {}}, number_cell("0.1", 0.1)},
           {{"alld", {}}, number_cell("-", std::nan(""))}}};
}

TEST(HtmlPageTest, TableMarksHeadingsForSortingAndCellsWithTheirNumbers) {
  const std::string markup = html_table_markup(sample_table());
  EXPECT_NE(std::string::npos, markup.find("<table class=\"sortable\" id=\"ranking\">"));
  EXPECT_NE(std::string::npos, markup.find("<caption>Ranking &lt;by mean&gt;</caption>"));
  EXPECT_NE(std::string::npos, markup.find("<th scope=\"col\" aria-sort=\"none\">strategy</th>"));
  EXPECT_NE(std::string::npos,
            markup.find("<th scope=\"col\" class=\"number\" data-type=\"number\" "
                        "aria-sort=\"none\">mean</th>"));
  EXPECT_NE(std::string::npos, markup.find("<td>&lt;b&gt;&amp;&quot;x&#39;</td>"));
  // The escaped form being present does not rule out a raw copy elsewhere, so the raw tag is
  // searched for as well.
  EXPECT_EQ(std::string::npos, markup.find("<b>"));
  // The shortest number that reads back: 0.1, not 0.10000000000000001.
  EXPECT_NE(std::string::npos, markup.find("<td class=\"number\" data-value=\"2.5\">2.5</td>"));
  EXPECT_NE(std::string::npos, markup.find("<td class=\"number\" data-value=\"0.1\">0.1</td>"));
  // NaN has no number: it sorts last.
  EXPECT_NE(std::string::npos, markup.find("<td class=\"number\">-</td>"));
  // Four rows are expected in the markup, the heading's and one for each of the three strategies;
  // the subtraction leaves the three.
  EXPECT_EQ(3u, occurrences(markup, "<tr>") - 1);  // the heading's row and three
  EXPECT_EQ(1u, occurrences(markup, "<thead>"));
  EXPECT_EQ(1u, occurrences(markup, "<tbody>"));
}

TEST(HtmlPageTest, FigureLosesItsPrologAndNamespacesAndPrefixesItsIds) {
  const std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
      "width=\"300\" height=\"200\" viewBox=\"0 0 300 200\">\n"
      "<defs><linearGradient id=\"scale\"></linearGradient></defs>\n"
      "<rect fill=\"url(#scale)\" width=\"10\" height=\"10\"/>"
      "<use href=\"#scale\"/>\n"
      "<text x=\"1\" y=\"2\">url(#scale) id=\"scale\"</text>\n"
      "</svg>\n";
  // The figure's name serves two ends: it becomes the id of the figure element and the prefix of
  // the ids inside. Two figures that each define "scale" can then stand on one page without one
  // taking the other's gradient.
  const std::string figure = html_figure_markup(svg, "heatmap", "Payoffs & \"more\"");
  EXPECT_EQ(0u, figure.find("<figure id=\"heatmap\">\n<svg width=\"300\" height=\"200\" "
                            "viewBox=\"0 0 300 200\">"))
      << figure;
  EXPECT_EQ(std::string::npos, figure.find("<?xml"));
  // Both namespace declarations hold an address, so this one search shows that neither is left.
  // Inside an HTML page the svg element does not need them.
  EXPECT_EQ(std::string::npos, figure.find("http"));
  EXPECT_NE(std::string::npos, figure.find("<linearGradient id=\"heatmap-scale\">"));
  // The definition and its references, by url() and by href, have to be renamed together; a
  // reference left with the old name would point at nothing and the fill would be lost.
  EXPECT_NE(std::string::npos, figure.find("fill=\"url(#heatmap-scale)\""));
  EXPECT_NE(std::string::npos, figure.find("<use href=\"#heatmap-scale\"/>"));
  // Text is the figure's words, not references.
  EXPECT_NE(std::string::npos, figure.find(">url(#scale) id=\"scale\"</text>"));
  EXPECT_NE(std::string::npos,
            figure.find("<figcaption>Payoffs &amp; &quot;more&quot;</figcaption>\n</figure>\n"));
}

TEST(HtmlPageTest, PageIsSelfContainedEscapedAndPrintable) {
  // The title is markup on purpose: were it not escaped, the page would hold a second script
  // element and the count further down would be 2.
  html_page page("run of <script>alert(1)</script>");
  page.add_heading("Settings & more");
  page.add_list({"payoffs R=3 S=0 T=5 P=1", "a \"quoted\" line"});
  page.add_table(sample_table());
  page.add_figure("<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
                  "width=\"10\" height=\"10\"><text>x &lt; y</text></svg>\n",
                  "trajectory", "");
  page.add_paragraph("see <here>");
  page.add_commands({"dilemma-tournament --seed 1 'tft*9' > out"});
  const std::string text = page.text();
  EXPECT_EQ(0u, text.find("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">"));
  EXPECT_NE(std::string::npos,
            text.find("<title>run of &lt;script&gt;alert(1)&lt;/script&gt;</title>"));
  // The one script is the page's own, inline; nothing is fetched.
  EXPECT_EQ(1u, occurrences(text, "<script"));
  EXPECT_EQ(1u, occurrences(text, "<script>\n"));
  // These strings are searched for in the whole page, including the figure, so an svg namespace
  // left in place would fail here too.
  for (const char* fetching : {"http", "src=", "<link", "@import", "url(", "<img", "<iframe"}) {
    EXPECT_EQ(std::string::npos, text.find(fetching)) << fetching;
  }
  EXPECT_NE(std::string::npos, text.find("<h2>Settings &amp; more</h2>"));
  EXPECT_NE(std::string::npos, text.find("<li>a &quot;quoted&quot; line</li>"));
  EXPECT_NE(std::string::npos, text.find("<p>see &lt;here&gt;</p>"));
  // The command is quoted for the shell already, and its quotes and > are then escaped for HTML,
  // so the reader sees and copies the command as it was given.
  EXPECT_NE(std::string::npos,
            text.find("<pre class=\"command\"><code>dilemma-tournament --seed 1 "
                      "&#39;tft*9&#39; &gt; out</code></pre>"));
  EXPECT_NE(std::string::npos, text.find("<text>x &lt; y</text>"));
  // The sort script and the print style are in.
  EXPECT_NE(std::string::npos, text.find(html_sort_script()));
  EXPECT_NE(std::string::npos, text.find(html_page_style()));
  EXPECT_NE(std::string::npos, text.find("@page { size: A4;"));
  EXPECT_NE(std::string::npos, text.find("max-width: 100%"));
  EXPECT_LT(text.find("</table>"), text.find("<script>"));  // tables stand without it
}

TEST(HtmlPageTest, ListsTheLinesARunReadFromStandardInput) {
  html_page without("run");
  // The command says --entries - here too, but no lines are passed. The note on standard input
  // must depend on the lines handed over, not on the command's text.
  without.add_commands({"dilemma-tournament --entries - --seed 1"});
  EXPECT_EQ(std::string::npos, without.text().find("standard input"));
  html_page page("run");
  // The second line mixes markup with a control character and a byte that is not UTF-8. The bytes
  // must come out as visible \x1b and \xff, and the angle brackets as HTML escapes.
  page.add_commands({"dilemma-tournament --entries - --seed 1"}, {"tft", "a<b>\x1b\xff"});
  const std::string text = page.text();
  EXPECT_NE(std::string::npos,
            text.find("<p>The run read --entries - from standard input: to run it again, give "
                      "the command these 2 lines there.</p>\n"
                      "<pre class=\"command\" id=\"standard-input\"><code>tft\n"
                      "a&lt;b&gt;\\x1b\\xff\n</code></pre>"));
  // After the command it goes with.
  EXPECT_LT(text.find("--entries - --seed 1"), text.find("standard-input"));
}

}  // namespace
}  // namespace dilemma
