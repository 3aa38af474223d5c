// What if, as the desktop's analysis window has it: sweep one setting over a
// range, the others as the demo has them, and see one measure's simulated
// values with their 95 % intervals beside the textbook curve, as a plot and
// as a table. The core offers the ranges, checks them and works out every
// figure; the sweep runs in a worker with a core of its own.

import { togglePanel } from "./panels.js";
import { drawSweep } from "./what_if_plot.js";

// The worker's script: beside the page, or, in the one-file page, the core's
// inline script and the worker's together in a Blob.
function workerUrl() {
  const inline = document.getElementById("sweepWorker");
  if (!inline) return "sweep_worker.js";
  const core = document.getElementById("core").textContent;
  return URL.createObjectURL(new Blob([core, "\n", inline.textContent], { type: "text/javascript" }));
}

export function createWhatIf(layout, core) {
  const texts = layout.texts;
  const element = (id) => document.getElementById(id);
  const panel = element("whatIf");
  const [settingBox, measureBox, from, to, step] = ["sweptSetting", "sweepMeasure", "sweepFrom", "sweepTo",
    "sweepStep"].map(element);
  const [seconds, replications, runButton, cancelButton, progress, status, csv, chart, table] = ["sweepSeconds",
    "sweepReplications", "sweepRun", "sweepCancel", "sweepProgress", "sweepStatus", "sweepCsv", "sweepChart",
    "sweepTable"].map(element);
  layout.swept.forEach((caption, k) => settingBox.add(new Option(caption, String(k))));
  layout.measures.forEach((m, k) => measureBox.add(new Option(m.heading, String(k))));

  let worker = null;
  let running = false;
  let result = null; // the last finished sweep, kept through a cancelled one
  let marker = null;

  // The boxes as the core offers them for the setting at the demo's settings;
  // on opening, only when the offer changed with them, so that what the user
  // typed stays.
  let offered = "";
  function offer({ first = false, changedOnly = false } = {}) {
    const text = core.text("wl_what_if_offer", ["number"], [Number(settingBox.value)]);
    if (changedOnly && text === offered) return;
    offered = text;
    const o = JSON.parse(text);
    for (const box of [from, to]) Object.assign(box, { min: o.lowest, max: o.highest });
    Object.assign(step, { min: o.whole ? 1 : 0, max: o.highest, step: o.whole ? "1" : "any" });
    [from.value, to.value, step.value] = o.range;
    if (!first) return;
    Object.assign(seconds, { min: o.leastSeconds, max: o.mostSeconds, value: o.seconds });
    Object.assign(replications, { min: 1, max: o.mostReplications, value: o.replications });
  }

  function stop() {
    worker?.terminate();
    worker = null;
    running = false;
    cancelButton.disabled = true;
  }

  function cancel() {
    if (!running) return;
    stop();
    progress.value = 0;
    status.textContent = texts.cancelled;
  }

  function run() {
    const request = [settingBox.value, from.value, to.value, step.value, seconds.value, replications.value].map(Number);
    const asked = core.parsed("wl_what_if_request", Array(6).fill("number"), request);
    if (asked.problem) {
      status.textContent = asked.problem;
      return;
    }
    stop();
    worker = new Worker(workerUrl());
    worker.onmessage = ({ data }) => {
      if (data.done) {
        progress.value = data.done;
        status.textContent = texts.running.replace("%1", data.done).replace("%2", data.of);
        return;
      }
      stop();
      result = JSON.parse(data.result);
      status.textContent = texts.done;
      show();
    };
    worker.postMessage({ settings: asked.settings, request });
    running = true;
    cancelButton.disabled = false;
    Object.assign(progress, { max: asked.points, value: 0 });
    status.textContent = texts.running.replace("%1", 0).replace("%2", asked.points);
  }

  // The finished sweep's plot and table for the measure picked, and its CSV.
  function show() {
    if (!result) return;
    const measure = result.measures[Number(measureBox.value)];
    marker = core.call("wl_what_if_marker", ["number"], [result.setting]);
    chart.hidden = false;
    table.hidden = false;
    drawSweep(chart, result, measure, marker, texts);
    element("sweepValueHead").textContent = result.x.title;
    element("sweepMeasureHead").textContent = layout.measures[Number(measureBox.value)].heading;
    table.tBodies[0].replaceChildren(...result.values.map((value, p) => {
      const row = document.createElement("tr");
      const head = document.createElement("th");
      head.scope = "row";
      head.textContent = value;
      row.append(head, ...measure.rows[p].map((text) => {
        const cell = document.createElement("td");
        cell.textContent = text;
        return cell;
      }));
      return row;
    }));
    if (csv.href) URL.revokeObjectURL(csv.href);
    csv.href = URL.createObjectURL(new Blob([result.csv], { type: "text/csv" }));
    csv.hidden = false;
  }

  // The plot follows its width: the panel beside the picture or under it.
  let chartWidth = 0;
  new ResizeObserver(() => {
    if (chart.clientWidth !== chartWidth) {
      chartWidth = chart.clientWidth;
      show();
    }
  }).observe(chart);
  settingBox.addEventListener("change", () => offer());
  measureBox.addEventListener("change", show);
  runButton.addEventListener("click", run);
  cancelButton.addEventListener("click", cancel);
  // Opened, it offers the range for the demo's settings as they are now;
  // closed, it stops the sweep.
  togglePanel(element("whatIfToggle"), panel, (open) => (open ? offer({ changedOnly: true }) : cancel()));
  offer({ first: true });

  // Once a second while open: the dashed line follows the demo's setting.
  let followedAt = -Infinity;
  return {
    follow(now) {
      if (panel.hidden || !result || now - followedAt < 1000) return;
      followedAt = now;
      if (core.call("wl_what_if_marker", ["number"], [result.setting]) !== marker) show();
    },
  };
}
