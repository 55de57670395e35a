// Appended to a copy of an --html page by html_pages.sh: checks in the
// browser that the expected tables and figures are there, that every
// column sorts both ways (headings and rows kept whole) and writes one
// "PASS what" or "FAIL what" line per check into a pre element, id
// page-check, at the end of the body.
// window.pageExpected names the tables and figures: {tables: [...],
// figures: [...]}.
(function () {
  'use strict';
  var lines = [];
  function check(ok, what) { lines.push((ok ? 'PASS ' : 'FAIL ') + what); }
  var expected = window.pageExpected;

  // A column's sort keys: numbers from data-value (null without), else texts.
  function keys(table, column, numeric) {
    var out = [];
    var rows = table.tBodies[0].rows;
    for (var r = 0; r < rows.length; ++r) {
      var cell = rows[r].cells[column];
      if (!numeric) {
        out.push(cell.textContent);
      } else {
        var value = cell.getAttribute('data-value');
        out.push(value === null ? null : Number(value));
      }
    }
    return out;
  }
  // Whether the keys run in `direction` (1 up, -1 down), cells without a
  // number after every number.
  function ordered(values, direction) {
    var seenMissing = false;
    for (var k = 0; k < values.length; ++k) {
      if (values[k] === null) { seenMissing = true; continue; }
      if (seenMissing) return false;
      if (k > 0 && values[k - 1] !== null &&
          (direction > 0 ? values[k - 1] > values[k] : values[k - 1] < values[k])) {
        return false;
      }
    }
    return true;
  }
  // Each row's cells joined, sorted: the rows as a set, whatever their order.
  function rowSet(table) {
    var out = [];
    var rows = table.tBodies[0].rows;
    for (var r = 0; r < rows.length; ++r) {
      var cells = [];
      for (var c = 0; c < rows[r].cells.length; ++c) cells.push(rows[r].cells[c].textContent);
      out.push(cells.join('\u0001'));
    }
    return out.sort().join('\u0002');
  }
  function firstColumn(table) { return keys(table, 0, false).join('\u0001'); }

  expected.tables.forEach(function (id) {
    var table = document.getElementById(id);
    var present = table !== null && table.tagName === 'TABLE' && table.tBodies.length === 1 &&
                  table.tBodies[0].rows.length > 0;
    check(present, 'table ' + id + ' present with rows');
    if (!present) return;
    var heads = table.tHead.rows[0].cells;
    var rows = rowSet(table);
    var moved = false;
    var start = firstColumn(table);
    for (var c = 0; c < heads.length; ++c) {
      var head = heads[c];
      var numeric = head.getAttribute('data-type') === 'number';
      var name = 'table ' + id + ' column "' + head.textContent + '"';
      var button = head.querySelector('button');
      check(button !== null, name + ' has a sort button');
      if (button === null) continue;
      button.click();
      check(head.getAttribute('aria-sort') === 'ascending', name + ' aria-sort ascending');
      check(ordered(keys(table, c, numeric), 1), name + ' sorted ascending');
      if (firstColumn(table) !== start) moved = true;
      button.click();
      check(head.getAttribute('aria-sort') === 'descending', name + ' aria-sort descending');
      check(ordered(keys(table, c, numeric), -1), name + ' sorted descending');
      if (firstColumn(table) !== start) moved = true;
      var others = 0;
      for (var h = 0; h < heads.length; ++h) {
        if (h !== c && heads[h].getAttribute('aria-sort') !== 'none') ++others;
      }
      check(others === 0, name + ' the other headings unsorted');
      check(rowSet(table) === rows, name + ' rows kept whole');
    }
    // A table of one row, or of rows alike in every column, cannot move.
    check(moved || table.tBodies[0].rows.length < 2, 'table ' + id + ' rows moved by sorting');
  });

  expected.figures.forEach(function (id) {
    var figure = document.getElementById(id);
    var svg = figure === null ? null : figure.querySelector('svg');
    var box = svg === null ? null : svg.getBoundingClientRect();
    check(svg !== null && box.width > 150 && box.height > 100,
          'figure ' + id + ' drawn inline' + (box ? ' (' + box.width + ' x ' + box.height + ')' : ''));
    if (svg !== null) {
      check(svg.querySelectorAll('text').length > 0, 'figure ' + id + ' has text');
      check(box.width <= document.documentElement.clientWidth,
            'figure ' + id + ' within the page width');
    }
  });
  check(document.querySelectorAll('svg').length === expected.figures.length,
        'exactly ' + expected.figures.length + ' figures');
  check(document.querySelectorAll('pre.command').length === expected.commands,
        expected.commands + ' command lines');

  var out = document.createElement('pre');
  out.id = 'page-check';
  out.textContent = '\n' + lines.join('\n') + '\n';
  document.body.appendChild(out);
})();
