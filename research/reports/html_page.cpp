/*
 * Builds an HTML page as one string, with its style and its sorting script written inline. The
 * add_ methods append markup to body_, so the page shows its parts in the order of the calls, and
 * text() puts the head and the script around them without changing the page. Plain text passes
 * through html_escaped(), while a figure's SVG goes in as markup with its ids prefixed. The script
 * and the style depend on the class names and the data-type, data-value and aria-sort attributes
 * that html_table_markup() writes, so these must change together.
 */
#include "research/reports/html_page.h"

#include "research/setup/shown_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "console/require.h"

namespace dilemma {

// Both kinds of quote are replaced too, so the result fits inside a quoted attribute as well as
// between tags. Apply it once only: a second pass would turn "&lt;" into "&amp;lt;".
std::string html_escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

// Without a value the cell gets no data-value attribute, which is how the script recognises a
// missing number.
html_cell number_cell(std::string text, double value) {
  if (std::isnan(value)) return {std::move(text), std::nullopt};
  return {std::move(text), value};
}

namespace {

// The shortest text that reads back as `value`, for data-value.
std::string exact_number(double value) {
  char text[40];
  // 17 significant digits are enough for any finite double, so the loop ends with a text that
  // reads back exactly. 0.1 stops at one digit; the sum 0.1 + 0.2 needs all 17,
  // "0.30000000000000004".
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  return text;
}

}  // namespace

std::string html_table_markup(const html_table& table) {
  std::string out = "<div class=\"table\"><table class=\"sortable\" id=\"" +
                    html_escaped(table.id) + "\">\n";
  if (!table.caption.empty()) out += "<caption>" + html_escaped(table.caption) + "</caption>\n";
  out += "<thead><tr>";
  for (const html_column& column : table.columns) {
    out += column.numeric ? "<th scope=\"col\" class=\"number\" data-type=\"number\""
                          : "<th scope=\"col\"";
    // "none" means that the rows stand in the order given; the first click on a heading then sorts
    // ascending.
    out += " aria-sort=\"none\">" + html_escaped(column.heading) + "</th>";
  }
  out += "</tr></thead>\n<tbody>\n";
  for (const std::vector<html_cell>& row : table.rows) {
    // The column's index serves for both the row and the columns below, and the script looks up
    // the same index in every row.
    DILEMMA_REQUIRE(row.size() == table.columns.size());
    out += "<tr>";
    for (size_t c = 0; c < row.size(); ++c) {
      const html_cell& cell = row[c];
      if (!table.columns[c].numeric) {
        out += "<td>" + html_escaped(cell.text) + "</td>";
        continue;
      }
      out += "<td class=\"number\"";
      // The shown text may be rounded, so the exact number goes along for sorting: two cells that
      // both read "0.33" can still be put in order.
      if (cell.value) out += " data-value=\"" + exact_number(*cell.value) + "\"";
      out += ">" + html_escaped(cell.text) + "</td>";
    }
    out += "</tr>\n";
  }
  return out + "</tbody>\n</table></div>\n";
}

namespace {

// Drops `<?xml ...?>` and `<!DOCTYPE ...>` before the root element.
std::string_view without_prolog(std::string_view svg) {
  // Each round skips white space and cuts one declaration up to its first '>'. An XML declaration,
  // a newline and a DOCTYPE before the root thus take two rounds, and the third returns the rest.
  // Input that ends before any other content gives an empty view.
  while (true) {
    const size_t start = svg.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) return {};
    svg.remove_prefix(start);
    if (svg.starts_with("<?") || svg.starts_with("<!DOCTYPE")) {
      const size_t end = svg.find('>');
      if (end == std::string_view::npos) return {};
      svg.remove_prefix(end + 1);
      continue;
    }
    return svg;
  }
}

// Removes every attribute `name="..."` from `tag`.
void drop_attribute(std::string& tag, std::string_view name) {
  // The leading space keeps the name from matching the tail of a longer one, and the `="` keeps
  // "xmlns" from matching "xmlns:xlink", which is why prefixed_tag() drops the two separately.
  const std::string key = " " + std::string(name) + "=\"";
  // After the erase the following text has moved up to `at`, so the search goes on from there
  // without a step forward.
  for (size_t at = tag.find(key); at != std::string::npos; at = tag.find(key, at)) {
    const size_t end = tag.find('"', at + key.size());
    if (end == std::string::npos) return;
    tag.erase(at, end + 1 - at);
  }
}

// The search goes on behind the inserted text. prefixed_tag() passes replacements that begin with
// the very text searched for, so looking again from `at` would never end.
void replace_all(std::string& text, std::string_view from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// A tag of the figure with its ids and references to them prefixed.
std::string prefixed_tag(std::string tag, const std::string& prefix, bool root) {
  // An svg element inside an HTML page gets its namespace from the HTML parser and needs no
  // declaration.
  if (root) {
    drop_attribute(tag, "xmlns");
    drop_attribute(tag, "xmlns:xlink");
  }
  // Ids are shared by the whole page, so two figures that both define "a" would clash. With the
  // prefix "f1", id="a" becomes id="f1-a" and url(#a) becomes url(#f1-a). The pattern for href has
  // no leading space, so that it finds xlink:href as well.
  replace_all(tag, " id=\"", " id=\"" + prefix + "-");
  replace_all(tag, "url(#", "url(#" + prefix + "-");
  replace_all(tag, "href=\"#", "href=\"#" + prefix + "-");
  return tag;
}

}  // namespace

// Walks through the SVG in alternating pieces, text copied as it is and tags sent through
// prefixed_tag(). Each piece ends where the next begins, so `at` moves forward in every round.
std::string html_figure_markup(std::string_view svg_document, const std::string& id_prefix,
                               const std::string& caption) {
  const std::string_view svg = without_prolog(svg_document);
  std::string body;
  body.reserve(svg.size() + 256);
  bool root = true;
  // Only tags change: a text may hold "url(#" as it is.
  for (size_t at = 0; at < svg.size();) {
    if (svg[at] != '<') {
      const size_t next = svg.find('<', at);
      const size_t end = next == std::string_view::npos ? svg.size() : next;
      body.append(svg.substr(at, end - at));
      at = end;
      continue;
    }
    // A tag is taken to end at the next '>'; one that is never closed runs to the end of the
    // document.
    const size_t close = svg.find('>', at);
    const size_t end = close == std::string_view::npos ? svg.size() : close + 1;
    body += prefixed_tag(std::string(svg.substr(at, end - at)), id_prefix, root);
    root = false;
    at = end;
  }
  while (!body.empty() && (body.back() == '\n' || body.back() == ' ')) body.pop_back();
  // The figure's own id is the bare prefix. The ids inside have a "-" after it, so they cannot
  // equal it.
  std::string out = "<figure id=\"" + html_escaped(id_prefix) + "\">\n" + body + "\n";
  if (!caption.empty()) out += "<figcaption>" + html_escaped(caption) + "</figcaption>\n";
  return out + "</figure>\n";
}

html_page::html_page(std::string title) : title_(std::move(title)) {}

void html_page::add_heading(const std::string& text) {
  body_ += "<h2>" + html_escaped(text) + "</h2>\n";
}

void html_page::add_paragraph(const std::string& text) {
  body_ += "<p>" + html_escaped(text) + "</p>\n";
}

void html_page::add_list(const std::vector<std::string>& lines) {
  body_ += "<ul class=\"settings\">\n";
  for (const std::string& line : lines) body_ += "<li>" + html_escaped(line) + "</li>\n";
  body_ += "</ul>\n";
}

void html_page::add_table(const html_table& table) { body_ += html_table_markup(table); }

// `name` becomes the figure's id and the prefix of the ids inside it, so each figure on a page
// needs a different one.
void html_page::add_figure(std::string_view svg_document, const std::string& name,
                           const std::string& caption) {
  body_ += html_figure_markup(svg_document, name, caption);
}

void html_page::add_commands(const std::vector<std::string>& command_lines,
                             const std::vector<std::string>& standard_input) {
  for (const std::string& line : command_lines) {
    body_ += "<pre class=\"command\"><code>" + html_escaped(line) + "</code></pre>\n";
  }
  // Without entries from standard input the commands alone repeat the run, and the note and its
  // block are left out.
  if (standard_input.empty()) return;
  add_paragraph("The run read --entries - from standard input: to run it again, give the "
                "command these " + std::to_string(standard_input.size()) +
                (standard_input.size() == 1 ? " line" : " lines") + " there.");
  body_ += "<pre class=\"command\" id=\"standard-input\"><code>";
  for (const std::string& entry : standard_input) body_ += html_escaped(one_line(entry)) + "\n";
  body_ += "</code></pre>\n";
}

// The script comes last in the body because it looks up the tables as soon as it runs, and they
// must have been parsed by then.
std::string html_page::text() const {
  return std::string("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n") +
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n" +
         "<title>" + html_escaped(title_) + "</title>\n<style>\n" + html_page_style() +
         "</style>\n</head>\n<body>\n<h1>" + html_escaped(title_) + "</h1>\n" + body_ +
         "<script>\n" + html_sort_script() + "</script>\n</body>\n</html>\n";
}

// The raw string passes "\25B2" on to CSS as written; an ordinary literal would read "\25" as an
// octal escape. The button rules apply to the buttons that the script adds to the headings. In
// print the wide tables cannot scroll, so their overflow is shown, the heading row repeats on each
// page and the sort arrows are dropped.
const char* html_page_style() {
  return R"(body {
  font-family: system-ui, -apple-system, "Segoe UI", Roboto, "DejaVu Sans", "Liberation Sans",
    Arial, sans-serif;
  color: #1a1a1a; background: #fff; line-height: 1.4;
  max-width: 72rem; margin: 1.5rem auto; padding: 0 1rem;
}
h1 { font-size: 1.5rem; }
h2 { font-size: 1.2rem; margin-top: 2rem; border-bottom: 1px solid #ccc; }
div.table { overflow-x: auto; }
table { min-width: 28rem; border-collapse: collapse; margin: 0.5rem 0 1rem;
  font-variant-numeric: tabular-nums; }
caption { text-align: left; font-weight: bold; padding: 0.2rem 0; }
th, td { padding: 0.15rem 0.6rem; border-bottom: 1px solid #ddd; text-align: left;
  vertical-align: top; }
th.number, td.number { text-align: right; white-space: nowrap; }
thead th { border-bottom: 2px solid #888; white-space: nowrap; }
th button { font: inherit; font-weight: bold; color: inherit; background: none; border: 0;
  padding: 0; cursor: pointer; text-align: inherit; }
th[aria-sort="ascending"] button::after { content: " \25B2"; }
th[aria-sort="descending"] button::after { content: " \25BC"; }
figure { margin: 1rem 0; }
figure svg { display: block; max-width: 100%; height: auto; }
figcaption { font-size: 0.9rem; color: #444; }
pre.command { white-space: pre-wrap; overflow-wrap: anywhere; background: #f4f4f4;
  border: 1px solid #ddd; padding: 0.4rem 0.6rem; }
@media print {
  @page { size: A4; margin: 15mm; }
  body { max-width: none; margin: 0; padding: 0; font-size: 9.5pt; background: #fff; }
  div.table { overflow: visible; }
  table { page-break-inside: auto; }
  thead { display: table-header-group; }
  tr { page-break-inside: avoid; break-inside: avoid; }
  figure { break-inside: avoid; }
  figure svg { max-width: 100%; height: auto; }
  pre.command { background: #fff; }
  th[aria-sort] button::after { content: none; }
}
)";
}

// A click sorts ascending unless the column already is, and resets the other headings to "none".
// Numeric keys 3, missing, 1 give 1, 3, missing, then 3, 1, missing. Text columns compare as
// strings, so "10" comes before "9". appendChild() moves a row that is already in the table, so
// putting the rows back in sorted order makes no copies. The inner function called with `c` gives
// each click handler its own column, since a `var` is shared by all rounds of the loop.
const char* html_sort_script() {
  // Missing numbers go last in either direction; equal keys keep their
  // order, so that a second click reverses the first.
  return R"((function () {
  'use strict';
  function key(cell, numeric) {
    if (!numeric) return cell.textContent;
    var value = cell.getAttribute('data-value');
    return value === null ? null : Number(value);
  }
  function sortBy(table, heads, column) {
    var th = heads[column];
    var ascending = th.getAttribute('aria-sort') !== 'ascending';
    var numeric = th.getAttribute('data-type') === 'number';
    for (var h = 0; h < heads.length; ++h) heads[h].setAttribute('aria-sort', 'none');
    th.setAttribute('aria-sort', ascending ? 'ascending' : 'descending');
    var body = table.tBodies[0];
    var rows = [];
    for (var r = 0; r < body.rows.length; ++r) {
      rows.push({row: body.rows[r], key: key(body.rows[r].cells[column], numeric), place: r});
    }
    rows.sort(function (a, b) {
      if (a.key === null || b.key === null) {
        if (a.key === b.key) return a.place - b.place;
        return a.key === null ? 1 : -1;
      }
      var order = a.key < b.key ? -1 : a.key > b.key ? 1 : 0;
      return (ascending ? order : -order) || a.place - b.place;
    });
    for (var k = 0; k < rows.length; ++k) body.appendChild(rows[k].row);
  }
  var tables = document.querySelectorAll('table.sortable');
  for (var t = 0; t < tables.length; ++t) {
    (function (table) {
      var heads = table.tHead.rows[0].cells;
      for (var c = 0; c < heads.length; ++c) {
        (function (column) {
          var th = heads[column];
          var button = document.createElement('button');
          button.type = 'button';
          button.title = 'sort by this column';
          while (th.firstChild) button.appendChild(th.firstChild);
          th.appendChild(button);
          th.addEventListener('click', function () { sortBy(table, heads, column); });
        })(c);
      }
    })(tables[t]);
  }
})();
)";
}

}  // namespace dilemma
