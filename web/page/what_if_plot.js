// What if's plot, drawn as the desktop draws it: the simulated points with
// their 95 % intervals, the textbook curve, a dashed line at the demo's own
// setting and the legend. The axes, their ticks and every figure come from
// the core.

const kSweepPoint = "rgb(30, 90, 160)";
const kSweepTheory = "rgb(200, 60, 40)";
const kSweepMarker = "rgb(60, 150, 60)";
const kSweepPad = { left: 72, right: 16, top: 64, bottom: 52 };

// The plot at the size it is shown, in as many pixels as the screen has.
export function drawSweep(chart, result, measure, marker, texts) {
  const ratio = devicePixelRatio || 1;
  const w = chart.clientWidth;
  const h = Math.round(Math.min(Math.max(w * 0.62, 280), 440));
  [chart.width, chart.height] = [Math.round(w * ratio), Math.round(h * ratio)];
  const g = chart.getContext("2d");
  g.setTransform(ratio, 0, 0, ratio, 0, 0);
  const { x: xAxis } = result;
  const yAxis = measure.y;
  const area = { left: kSweepPad.left, right: w - kSweepPad.right, top: kSweepPad.top, bottom: h - kSweepPad.bottom };
  const px = (x) => area.left + ((x - xAxis.low) / (xAxis.high - xAxis.low)) * (area.right - area.left);
  const py = (y) => area.bottom - ((y - yAxis.low) / (yAxis.high - yAxis.low)) * (area.bottom - area.top);
  g.fillStyle = "#fff";
  g.fillRect(0, 0, w, h);
  g.font = "13px Arial, Helvetica, sans-serif";
  drawAxes(g, area, xAxis, yAxis, px, py);

  g.save();
  g.beginPath();
  g.rect(area.left - 6, area.top - 6, area.right - area.left + 12, area.bottom - area.top + 12);
  g.clip();
  if (marker >= xAxis.low && marker <= xAxis.high) {
    sweepLine(g, kSweepMarker, 1.5, [6, 4], [[px(marker), area.top], [px(marker), area.bottom]]);
  }
  if (measure.curve.length > 1) {
    sweepLine(g, kSweepTheory, 2, [], measure.curve.map(([x, y]) => [px(x), py(y)]));
  } else if (measure.curve.length === 1) {
    sweepDot(g, kSweepTheory, px(measure.curve[0][0]), py(measure.curve[0][1]), 2);
  }
  for (const [x, y, low, high] of measure.points) {
    if (low !== undefined) {
      const [at, top, bottom] = [px(x), py(high), py(low)];
      sweepLine(g, kSweepPoint, 1.5, [], [[at, top], [at, bottom]]);
      sweepLine(g, kSweepPoint, 1.5, [], [[at - 4, top], [at + 4, top]]);
      sweepLine(g, kSweepPoint, 1.5, [], [[at - 4, bottom], [at + 4, bottom]]);
    }
    sweepDot(g, kSweepPoint, px(x), py(y), 3.5);
  }
  g.restore();

  // The legend, above the plot, clear of the points.
  let ly = 6;
  for (const [name, colour, dash] of [[texts.legendSimulated, kSweepPoint, []], [texts.legendTheory, kSweepTheory, []],
    [texts.legendMarker, kSweepMarker, [6, 4]]]) {
    sweepLine(g, colour, 2, dash, [[area.left, ly + 5], [area.left + 20, ly + 5]]);
    g.fillStyle = "#111";
    g.fillText(name, area.left + 26, ly + 10);
    ly += 18;
  }
}

function drawAxes(g, area, xAxis, yAxis, px, py) {
  sweepLine(g, "#777", 1, [], [[area.left, area.top], [area.left, area.bottom], [area.right, area.bottom]]);
  g.fillStyle = "#333";
  for (const [x, text] of xAxis.ticks) {
    sweepLine(g, "#777", 1, [], [[px(x), area.bottom], [px(x), area.bottom + 4]]);
    g.fillText(text, px(x) - g.measureText(text).width / 2, area.bottom + 18);
  }
  for (const [y, text] of yAxis.ticks) {
    sweepLine(g, "#777", 1, [], [[area.left - 4, py(y)], [area.left, py(y)]]);
    g.fillText(text, area.left - 8 - g.measureText(text).width, py(y) + 4);
  }
  g.fillStyle = "#111";
  g.fillText(xAxis.title, (area.left + area.right - g.measureText(xAxis.title).width) / 2, area.bottom + 40);
  g.save();
  g.translate(16, (area.top + area.bottom) / 2);
  g.rotate(-Math.PI / 2);
  g.fillText(yAxis.title, -g.measureText(yAxis.title).width / 2, 0);
  g.restore();
}

function sweepLine(g, colour, width, dash, points) {
  g.strokeStyle = colour;
  g.lineWidth = width;
  g.setLineDash(dash);
  g.beginPath();
  points.forEach(([x, y], k) => (k ? g.lineTo(x, y) : g.moveTo(x, y)));
  g.stroke();
  g.setLineDash([]);
}

function sweepDot(g, colour, x, y, radius) {
  g.fillStyle = colour;
  g.beginPath();
  g.arc(x, y, radius, 0, 2 * Math.PI);
  g.fill();
}
