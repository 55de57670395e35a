#ifndef DILEMMA_RESEARCH_REPORTS_HTML_PAGE_H_
#define DILEMMA_RESEARCH_REPORTS_HTML_PAGE_H_

// A run's results as one self-contained HTML page, for a browser or for
// print: nothing in it is fetched (no external script, stylesheet, font or
// image), the figures are inline SVG, the tables plain HTML that a small
// inline script makes sortable by any column (readable as they are with
// JavaScript off), and the print style fits A4. Every text is escaped.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dilemma {

// The most entries whose pairs a page lists one by one: more would make
// thousands of rows; the pages point to a CSV file instead.
constexpr size_t html_pair_entries = 50;

// `text` with &, <, >, " and ' replaced by character references: safe in
// element content and in quoted attribute values.
std::string html_escaped(std::string_view text);

// A table cell: its text and, in a numeric column, the number it sorts by
// (none: the cell sorts after every number, whichever the direction).
struct html_cell {
  std::string text;
  std::optional<double> value;
};

// A cell of a numeric column; NaN counts as no number.
html_cell number_cell(std::string text, double value);

struct html_column {
  std::string heading;
  bool numeric = false;  // sorted by value and aligned right
};

struct html_table {
  std::string id;       // the element's id, for links and tests; a name, no blanks
  std::string caption;  // empty: none
  std::vector<html_column> columns;
  std::vector<std::vector<html_cell>> rows;  // each as many cells as columns
};

// The table's markup: <table class="sortable">, its caption, the headings
// in <thead> (aria-sort="none", numeric ones data-type="number"), the rows
// in <tbody>, a numeric cell's number in data-value.
std::string html_table_markup(const html_table& table);

// An SVG document as an element of a page: without its XML declaration and
// namespace declarations (HTML needs neither, and a page names no URL),
// its ids prefixed with `id_prefix` so that figures of one page do not
// share one, inside <figure id="ID_PREFIX"> with `caption`.
std::string html_figure_markup(std::string_view svg_document, const std::string& id_prefix,
                               const std::string& caption);

// The page, built section by section in the order the calls come.
class html_page {
 public:
  explicit html_page(std::string title);

  // A second-level heading.
  void add_heading(const std::string& text);
  void add_paragraph(const std::string& text);
  // Lines shown as a list (the settings).
  void add_list(const std::vector<std::string>& lines);
  void add_table(const html_table& table);
  // A figure: an SVG document (html_figure_markup()), `name` its id.
  void add_figure(std::string_view svg_document, const std::string& name,
                  const std::string& caption);
  // Command lines, each in its own <pre>, as they are to be typed; when
  // the run read its entries from standard input, `standard_input` holds
  // them, listed after the commands as the lines to give them there.
  void add_commands(const std::vector<std::string>& command_lines,
                    const std::vector<std::string>& standard_input = {});

  // The whole document: doctype, head with the style, the body and the
  // sorting script.
  std::string text() const;

 private:
  std::string title_;
  std::string body_;
};

// The page's style and script, for tests that look at them.
const char* html_page_style();
const char* html_sort_script();

}  // namespace dilemma

#endif  // DILEMMA_RESEARCH_REPORTS_HTML_PAGE_H_
