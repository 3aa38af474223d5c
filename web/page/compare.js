// The comparison, as the desktop's Compare window has it: queue A at the
// demo's settings and queue B at its own, fed the same packets, their
// pictures side by side (one above the other on a phone), B's boxes, one
// Go/Stop and Pause for both, the presets, and the table of A against B.
// The core runs both queues with the desktop's controller and writes every
// figure; this module draws and forwards.

import { measureRows } from "./analysis.js";
import { listChooses, showCombo } from "./controls.js";
import { togglePanel } from "./panels.js";
import { createPace } from "./pace.js";
import { createPicture } from "./picture.js";

const kSides = [0, 1]; // queue A, queue B, as the core numbers them

export function createComparison(layout, core, act) {
  const texts = layout.texts;
  const element = (id) => document.getElementById(id);
  const panel = element("compare");
  const toggle = element("compareToggle");
  const [goButton, pauseButton, note] = ["CompareStartButton", "ComparePauseButton", "compareNote"].map(element);
  const canvases = ["pictureA", "pictureB"].map(element);
  const pictures = canvases.map((canvas) => createPicture(canvas, layout));
  const lines = ["lineA", "lineB"].map(element);
  const words = ["wordsA", "wordsB"].map(element);
  const pace = createPace(core, { move: "wl_compare_move_event", check: "wl_compare_check_event" });
  let state = null;

  // What the user does here runs in the core; then the demo shows its state,
  // which holds the address, and the comparison its own.
  const doing = (action) => {
    act(action);
    show(true);
  };

  goButton.addEventListener("click", () => doing(() => core.call("wl_compare_click", ["number"], [0])));
  pauseButton.addEventListener("click", () => doing(() => core.call("wl_compare_click", ["number"], [1])));
  element("presets").append(...layout.compare.presets.map((preset, id) => {
    const button = document.createElement("button");
    button.type = "button";
    button.id = preset.name;
    button.textContent = preset.caption;
    button.title = preset.meaning;
    button.setAttribute("aria-description", preset.meaning);
    button.addEventListener("click", () => doing(() => core.call("wl_compare_preset", ["number"], [id])));
    return button;
  }));

  // B's boxes, each named by the caption beside it; an editable one takes
  // typing and offers its list, as the demo's boxes do.
  const boxes = layout.compare.boxesOfB.map((row) => {
    const id = `B${row.name}`;
    const label = document.createElement("label");
    label.htmlFor = id;
    label.textContent = row.caption;
    const choose = (entry) => doing(() => core.call("wl_compare_choose", ["number", "string"], [row.combo, entry]));
    const select = document.createElement("select");
    if (!row.editable) {
      select.id = id;
      select.addEventListener("change", () => choose(select.value));
      element("boxesOfB").append(label, select);
      return { row, select, input: null };
    }
    const input = document.createElement("input");
    Object.assign(input, { id, type: "text", autocomplete: "off", spellcheck: false });
    input.addEventListener("input", () =>
      doing(() => core.call("wl_compare_type", ["number", "string"], [row.combo, input.value])));
    select.id = `${id}List`;
    select.setAttribute("aria-label", texts.choices.replace("%1", row.caption));
    listChooses(select, choose);
    const combo = document.createElement("div");
    combo.className = "combo";
    combo.append(input, select);
    element("boxesOfB").append(label, combo);
    return { row, select, input };
  });

  // The table: a row a measure, its heading from the core's measures.
  const rows = measureRows(layout, 6);
  element("compareTable").tBodies[0].append(...rows);

  function draw() {
    kSides.forEach((side) => {
      const { labels, drawing } = state.sides[side];
      pictures[side].draw(labels, drawing, core.packets(layout.packets.record.size, "wl_compare_packets", side));
    });
  }

  // The buttons, B's boxes and both pictures; with `table`, the table, the
  // settings lines and the pictures' descriptions too.
  function show(table) {
    if (panel.hidden) return;
    state = core.parsed("wl_compare_state");
    const { buttons, combos } = state.controls;
    if (goButton.textContent !== buttons.StartButton) goButton.textContent = buttons.StartButton;
    if (pauseButton.textContent !== buttons.PauseButton) pauseButton.textContent = buttons.PauseButton;
    for (const box of boxes) showCombo(box, combos[box.row.name], texts);
    draw();
    if (!table) return;
    const shown = core.parsed("wl_compare_table");
    kSides.forEach((side) => {
      lines[side].textContent = shown.lines[side];
      words[side].textContent = core.text("wl_compare_words", ["number"], [side]);
    });
    shown.rows.forEach((cells, k) => cells.forEach((cell, c) => {
      if (rows[k].cells[c + 1].textContent !== cell) rows[k].cells[c + 1].textContent = cell;
    }));
    note.textContent = shown.note;
  }

  // Each picture as wide as its column, with as many pixels as it shows.
  function fit() {
    if (panel.hidden) return;
    const ratio = devicePixelRatio || 1;
    const [width, height] = pictures[0].size;
    kSides.forEach((side) => {
      const shownWidth = canvases[side].clientWidth;
      canvases[side].width = Math.round(shownWidth * ratio);
      canvases[side].height = Math.round((shownWidth * height / width) * ratio);
      pictures[side].forget();
    });
    show(false);
  }
  let fittedWidth = 0;
  new ResizeObserver(() => {
    if (canvases[0].clientWidth !== fittedWidth) {
      fittedWidth = canvases[0].clientWidth;
      fit();
    }
  }).observe(canvases[0]);

  // Opened, the core starts the pair at the demo's settings (or those the
  // address gave B); closed, it ends them, and the address forgets B.
  togglePanel(toggle, panel, (open) => {
    act(() => core.call("wl_compare_open", ["number"], [open ? 1 : 0]));
    if (!open) return;
    pace.restart();
    fit();
    show(true);
    panel.scrollIntoView({ block: "start" });
  });
  if (core.call("wl_compare_asked")) toggle.click();

  // Each frame while open: the timer events the wall time calls for, then
  // the pictures; the table and the descriptions once a second.
  let tableAt = -Infinity;
  return {
    follow(now) {
      if (panel.hidden || !state) return;
      const ran = pace.run(now, state.pace);
      const table = now - tableAt >= 1000;
      if (table) tableAt = now;
      if (ran || table) show(table);
    },
  };
}
