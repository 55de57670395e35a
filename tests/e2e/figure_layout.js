// The layout checker that figure_layout.sh runs in headless Chromium. The
// page holds SVG figures as text, each in a <script type="image/svg+xml"
// class="figure-source" data-figure="NAME">. One after another, this script
// parses a figure as XML (one that is not well-formed fails), puts it in
// the page, measures every <text> with the browser's own text measurement,
// removes it again (so that the dumped page stays small) and adds its
// verdict to the element "verdict", one line per figure:
//
//   PASS NAME WxH TEXTS texts
//   FAIL NAME WxH TEXTS texts: REASON; REASON; ...
//
// and last the line "DONE", which tells that no figure stopped the script.
//
// The checks: the figure is at most 16384 pixels wide and tall (a larger
// one fails without its texts measured); every text lies inside the
// viewBox; no two texts overlap by more than a tiny area.
// A text's outline is its getBBox() rectangle carried into the viewBox's
// coordinates through its own and its parents' transforms, a rotated
// label's outline being the rotated rectangle.
(function () {
  "use strict";
  const maxSide = 16384;
  // Outlines that touch or meet by a sliver (rounding of glyph advances)
  // are not an overlap; half a square pixel is far below any visible one.
  const overlapTolerance = 0.5;
  // Half a pixel of slack at the canvas's edges, for the same reason.
  const edgeTolerance = 0.5;
  // The number of offending pairs or texts named in full; the rest counted.
  const namedLimit = 6;

  const verdict = document.getElementById("verdict");
  const stage = document.getElementById("stage");

  function round(value) {
    return Math.round(value * 10) / 10;
  }
  function describeBox(box) {
    return "[" + round(box.left) + "," + round(box.top) + " " + round(box.right - box.left) +
        "x" + round(box.bottom - box.top) + "]";
  }
  function quoted(text) {
    const shown = text.length > 80 ? text.slice(0, 77) + "..." : text;
    return JSON.stringify(shown);
  }

  // The polygon's signed area (shoelace), positive for counter-clockwise
  // in the usual axes.
  function signedArea(points) {
    let sum = 0;
    for (let i = 0; i < points.length; ++i) {
      const a = points[i];
      const b = points[(i + 1) % points.length];
      sum += a.x * b.y - b.x * a.y;
    }
    return sum / 2;
  }

  // The intersection of two convex polygons, by clipping `subject` with
  // every edge of `clip` (Sutherland-Hodgman). Both are given in the same
  // orientation.
  function clipPolygon(subject, clip) {
    let output = subject;
    const orientation = Math.sign(signedArea(clip)) || 1;
    for (let i = 0; i < clip.length && output.length > 0; ++i) {
      const a = clip[i];
      const b = clip[(i + 1) % clip.length];
      const side = (p) => orientation * ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x));
      const input = output;
      output = [];
      for (let j = 0; j < input.length; ++j) {
        const current = input[j];
        const previous = input[(j + input.length - 1) % input.length];
        const sideCurrent = side(current);
        const sidePrevious = side(previous);
        if (sideCurrent >= 0) {
          if (sidePrevious < 0) output.push(crossing(previous, current, sidePrevious, sideCurrent));
          output.push(current);
        } else if (sidePrevious >= 0) {
          output.push(crossing(previous, current, sidePrevious, sideCurrent));
        }
      }
    }
    return output;
  }
  function crossing(p, q, sideP, sideQ) {
    const t = sideP / (sideP - sideQ);
    return {x: p.x + t * (q.x - p.x), y: p.y + t * (q.y - p.y)};
  }
  function overlapArea(first, second) {
    const clipped = clipPolygon(first.outline, second.outline);
    return clipped.length < 3 ? 0 : Math.abs(signedArea(clipped));
  }

  // The figure's element in the page, or the reason it has none.
  function figureElement(source) {
    const parsed = new DOMParser().parseFromString(source.textContent.trim(), "image/svg+xml");
    const error = parsed.getElementsByTagName("parsererror");
    if (error.length > 0 || parsed.documentElement.localName !== "svg") {
      return "not a well-formed SVG document: " +
             quoted(error.length > 0 ? error[0].textContent : parsed.documentElement.localName);
    }
    return stage.appendChild(document.importNode(parsed.documentElement, true));
  }

  function verdictOf(source) {
    const figure = source.getAttribute("data-figure");
    const verdictLine = (failures, line) => failures.length === 0
        ? "PASS " + figure + " " + line
        : "FAIL " + figure + " " + line + ": " + failures.join("; ");
    const svg = figureElement(source);
    if (typeof svg === "string") return verdictLine([svg], "?x? 0 texts");
    try {
      return verdictLine(...layoutFailures(svg));
    } finally {
      svg.remove();
    }
  }

  // What is wrong with the layout of `svg`, and its size and text count.
  function layoutFailures(svg) {
    const failures = [];
    const width = svg.width.baseVal.value;
    const height = svg.height.baseVal.value;
    const viewBox = svg.viewBox.baseVal;
    const view = viewBox && viewBox.width > 0
        ? {left: viewBox.x, top: viewBox.y, right: viewBox.x + viewBox.width,
           bottom: viewBox.y + viewBox.height}
        : {left: 0, top: 0, right: width, bottom: height};
    const size = round(width) + "x" + round(height);
    if (!(width > 0 && height > 0)) failures.push("no width or height: " + size);
    if (width > maxSide || height > maxSide) {
      // No browser draws such a canvas whole, and measuring its texts (a
      // heatmap's hundreds of thousands) would take minutes.
      failures.push("larger than " + maxSide + " pixels: " + size + ", its " +
                    svg.getElementsByTagName("text").length + " texts not measured");
      return [failures, size + " ? texts"];
    }

    // Every text's outline in the viewBox's coordinates.
    const toView = svg.getScreenCTM().inverse();
    const texts = [];
    for (const element of svg.getElementsByTagName("text")) {
      const content = element.textContent;
      if (content.trim() === "") continue;
      const box = element.getBBox();
      const matrix = toView.multiply(element.getScreenCTM());
      const corners = [
        {x: box.x, y: box.y}, {x: box.x + box.width, y: box.y},
        {x: box.x + box.width, y: box.y + box.height}, {x: box.x, y: box.y + box.height},
      ].map((p) => new DOMPoint(p.x, p.y).matrixTransform(matrix));
      const outline = corners.map((p) => ({x: p.x, y: p.y}));
      // A reflecting transform turns the corners the other way round.
      if (signedArea(outline) < 0) outline.reverse();
      const xs = outline.map((p) => p.x);
      const ys = outline.map((p) => p.y);
      texts.push({
        content: content,
        outline: outline,
        bounds: {left: Math.min(...xs), top: Math.min(...ys), right: Math.max(...xs),
                 bottom: Math.max(...ys)},
      });
    }

    // Texts that stick out of the canvas.
    const outside = texts.filter((t) =>
        t.bounds.left < view.left - edgeTolerance || t.bounds.top < view.top - edgeTolerance ||
        t.bounds.right > view.right + edgeTolerance ||
        t.bounds.bottom > view.bottom + edgeTolerance);
    outside.slice(0, namedLimit).forEach((t) => {
      failures.push("text " + quoted(t.content) + " " + describeBox(t.bounds) +
                    " runs outside the canvas " + describeBox(view));
    });
    if (outside.length > namedLimit) {
      failures.push((outside.length - namedLimit) + " more texts outside the canvas");
    }

    // Pairs of texts that overlap: candidates from a grid of cells as large
    // as a typical label, so that a heatmap's hundred thousand numbers take
    // seconds, not hours; each pair tested once, in the first cell both share.
    const cell = 64;
    const grid = new Map();
    texts.forEach((t, index) => {
      const x0 = Math.floor(t.bounds.left / cell), x1 = Math.floor(t.bounds.right / cell);
      const y0 = Math.floor(t.bounds.top / cell), y1 = Math.floor(t.bounds.bottom / cell);
      for (let gx = x0; gx <= x1; ++gx) {
        for (let gy = y0; gy <= y1; ++gy) {
          const key = gx + "," + gy;
          if (!grid.has(key)) grid.set(key, []);
          grid.get(key).push(index);
        }
      }
    });
    // The largest overlaps are named first: they show what went wrong.
    const overlaps = [];
    for (const [key, members] of grid) {
      const [gx, gy] = key.split(",").map(Number);
      for (let i = 0; i < members.length; ++i) {
        for (let j = i + 1; j < members.length; ++j) {
          const a = texts[members[i]], b = texts[members[j]];
          if (a.bounds.right <= b.bounds.left || b.bounds.right <= a.bounds.left ||
              a.bounds.bottom <= b.bounds.top || b.bounds.bottom <= a.bounds.top) {
            continue;
          }
          // Only in the first cell of both bounds' shared range.
          const sharedX = Math.floor(Math.max(a.bounds.left, b.bounds.left) / cell);
          const sharedY = Math.floor(Math.max(a.bounds.top, b.bounds.top) / cell);
          if (sharedX !== gx || sharedY !== gy) continue;
          const area = overlapArea(a, b);
          if (area > overlapTolerance) overlaps.push({first: a, second: b, area: area});
        }
      }
    }
    overlaps.sort((p, q) => q.area - p.area);
    overlaps.slice(0, namedLimit).forEach((o) => {
      failures.push("texts " + quoted(o.first.content) + " " + describeBox(o.first.bounds) +
                    " and " + quoted(o.second.content) + " " + describeBox(o.second.bounds) +
                    " overlap by " + round(o.area) + " px2");
    });
    if (overlaps.length > namedLimit) {
      failures.push((overlaps.length - namedLimit) + " more overlapping pairs (" +
                    overlaps.length + " in all)");
    }

    return [failures, size + " " + texts.length + " texts"];
  }

  const checker = document.currentScript;
  const lines = [];
  for (const source of document.querySelectorAll("script.figure-source")) {
    let line;
    try {
      line = verdictOf(source);
    } catch (e) {
      line = "FAIL " + source.getAttribute("data-figure") + " ?x? 0 texts: the check stopped: " + e;
    }
    lines.push(line);
    source.remove();
  }
  lines.push("DONE");
  verdict.textContent = lines.join("\n");
  checker.remove();
})();
