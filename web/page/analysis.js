// The analysis panel: the measures with their simulated values, 95 %
// intervals and theory, as the core writes them, and a chart of the running
// mean time in the system with its band and the theory.

import { togglePanel } from "./panels.js";

// A table's rows, one a measure, each under its heading with the cells
// the core fills.
export function measureRows(layout, cells) {
  return layout.measures.map((m) => {
    const row = document.createElement("tr");
    const head = document.createElement("th");
    head.scope = "row";
    head.textContent = m.heading;
    head.title = m.meaning;
    row.append(head, ...Array.from({ length: cells }, () => document.createElement("td")));
    return row;
  });
}

export function createAnalysis(layout, core) {
  const panel = document.getElementById("analysis");
  const toggle = document.getElementById("analysisToggle");
  const texts = layout.texts;
  const rows = measureRows(layout, 3);
  panel.querySelector("tbody").append(...rows);

  function show() {
    const a = core.parsed("wl_analysis");
    document.getElementById("queueLine").textContent = a.queueLine;
    const reason = document.getElementById("theoryReason");
    reason.textContent = a.theoryReason;
    reason.hidden = a.theoryReason === "";
    a.rows.forEach((cells, k) => cells.forEach((cell, c) => (rows[k].cells[c + 1].textContent = cell)));
    drawChart(document.getElementById("meanChart"), a, texts);
  }

  togglePanel(toggle, panel, (open) => {
    core.call("wl_follow_run", ["number"], [open ? 1 : 0]);
    if (open) show();
  });

  // Once a second while open: the panel follows the run, not every frame.
  let shownAt = -Infinity;
  return {
    follow(now) {
      if (!panel.hidden && now - shownAt >= 1000) {
        shownAt = now;
        show();
      }
    },
  };
}

const kMean = "rgb(30, 90, 160)";
const kBand = "rgba(70, 130, 180, 0.28)";
const kTheory = "rgb(200, 60, 40)";

function drawChart(chart, a, texts) {
  const g = chart.getContext("2d");
  const [w, h] = [chart.width, chart.height];
  const pad = { left: 56, right: 12, top: 30, bottom: 36 };
  g.fillStyle = "#fff";
  g.fillRect(0, 0, w, h);
  const rows = a.meanTime;
  const tEnd = Math.max(1, rows.length ? rows[rows.length - 1][0] : 1);
  let top = a.theoryTime ?? 0;
  for (const r of rows) top = Math.max(top, r[3] ?? r[1]);
  top = top > 0 ? top * 1.1 : 1;
  const x = (t) => pad.left + (t / tEnd) * (w - pad.left - pad.right);
  const y = (v) => h - pad.bottom - (v / top) * (h - pad.top - pad.bottom);
  g.strokeStyle = "#999";
  g.fillStyle = "#333";
  g.font = "12px Arial, Helvetica, sans-serif";
  g.beginPath();
  g.moveTo(pad.left, pad.top);
  g.lineTo(pad.left, h - pad.bottom);
  g.lineTo(w - pad.right, h - pad.bottom);
  g.stroke();
  for (let k = 0; k <= 4; ++k) {
    g.fillText((top * k / 4).toFixed(2), 6, y(top * k / 4) + 4);
    g.fillText((tEnd * k / 4).toFixed(0), x(tEnd * k / 4) - 8, h - pad.bottom + 16);
  }
  g.fillText(texts.chartTime, w / 2 - g.measureText(texts.chartTime).width / 2, h - 4);
  g.fillText(texts.chartSeconds, 6, 14);
  drawLegend(g, pad.left + 60, texts);
  const banded = rows.filter((r) => r.length === 4);
  if (banded.length > 1) {
    g.fillStyle = kBand;
    g.beginPath();
    banded.forEach((r, k) => (k ? g.lineTo(x(r[0]), y(r[3])) : g.moveTo(x(r[0]), y(r[3]))));
    for (let k = banded.length - 1; k >= 0; --k) g.lineTo(x(banded[k][0]), y(banded[k][2]));
    g.closePath();
    g.fill();
  }
  if (rows.length > 1) {
    g.strokeStyle = kMean;
    g.lineWidth = 2;
    g.beginPath();
    rows.forEach((r, k) => (k ? g.lineTo(x(r[0]), y(r[1])) : g.moveTo(x(r[0]), y(r[1]))));
    g.stroke();
  }
  if (a.theoryTime !== undefined) {
    g.strokeStyle = kTheory;
    g.setLineDash([6, 4]);
    g.lineWidth = 1.5;
    g.beginPath();
    g.moveTo(pad.left, y(a.theoryTime));
    g.lineTo(w - pad.right, y(a.theoryTime));
    g.stroke();
    g.setLineDash([]);
  }
  g.lineWidth = 1;
}

// The legend, above the plot: the line, the band and the theory.
function drawLegend(g, left, texts) {
  let lx = left;
  const ly = 10;
  for (const [name, colour, dash] of [[texts.chartMean, kMean, []], [texts.chartBand, kBand, null],
    [texts.chartTheory, kTheory, [6, 4]]]) {
    if (dash === null) {
      g.fillStyle = colour;
      g.fillRect(lx, ly - 5, 18, 10);
    } else {
      g.strokeStyle = colour;
      g.setLineDash(dash);
      g.lineWidth = 2;
      g.beginPath();
      g.moveTo(lx, ly);
      g.lineTo(lx + 18, ly);
      g.stroke();
      g.setLineDash([]);
    }
    g.fillStyle = "#333";
    g.fillText(name, lx + 22, ly + 4);
    lx += 22 + g.measureText(name).width + 24;
  }
}
