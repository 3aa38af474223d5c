// The controls: real browser controls at the desktop window's places on the
// picture, carrying the window's names and explanations, and the lecture
// controls above it. What the user does goes to the core; what the core says
// the controls show comes back through update().

import { fontOf } from "./picture.js";

// Where the desktop window has the control, or, with no place, wherever the
// page's flow puts it.
function placeOn(element, place) {
  const [x, y, w, h] = place ?? ["", "", "", ""];
  const px = (v) => (v === "" ? "" : `${v}px`);
  Object.assign(element.style, { left: px(x), top: px(y), width: px(w), height: px(h) });
}

// Shows a box's text and list as the core gives them: an editable box's
// text in its field, its list under a first entry that only asks to choose.
export function showCombo({ select, input }, combo, texts) {
  const entries = input ? ["", ...combo.list] : combo.list;
  if (select.options.length !== entries.length || entries.some((e, k) => select.options[k].value !== e)) {
    select.replaceChildren(...entries.map((e) => new Option(e === "" ? texts.choose : e, e)));
  }
  if (input) {
    if (input.value !== combo.text) input.value = combo.text;
  } else if (select.value !== combo.text) {
    select.value = combo.text;
  }
}

// An editable box's list: choosing an entry chooses it, and the list goes
// back to asking.
export function listChooses(select, choose) {
  select.addEventListener("change", () => {
    const entry = select.value;
    select.value = "";
    if (entry !== "") choose(entry);
  });
}

// A screen this narrow shows the picture too small for its controls to be
// tapped: they stand under it instead, each with its name beside it.
const kNarrow = matchMedia("(max-width: 700px)");

export function createControls(stage, layout, core, act) {
  const explained = new Map(layout.explanations.map((row) => [row.object, row]));
  const describe = (element, object) => {
    const row = explained.get(object);
    if (!row) return;
    if (row.name) element.setAttribute("aria-label", row.name);
    if (row.help) {
      element.title = row.help;
      element.setAttribute("aria-description", row.help);
    }
  };

  const buttons = layout.buttons.map((b, id) => {
    const button = document.createElement("button");
    button.type = "button";
    button.id = b.name;
    button.className = "control";
    button.style.font = fontOf(layout.buttonFont);
    placeOn(button, b.place);
    describe(button, b.name);
    button.addEventListener("click", () => act(() => core.call("wl_click", ["number"], [id])));
    stage.append(button);
    return button;
  });
  const buttonRow = document.createElement("div");
  buttonRow.className = "buttons";

  const combos = layout.combos.map((c, id) => {
    const choose = (entry) => act(() => core.call("wl_choose", ["number", "string"], [id, entry]));
    if (!c.editable) {
      const select = document.createElement("select");
      select.id = c.name;
      select.className = "control";
      select.style.font = fontOf(layout.comboFont);
      placeOn(select, c.place);
      describe(select, c.name);
      select.addEventListener("change", () => choose(select.value));
      stage.append(select);
      return { select, input: null, slot: select };
    }
    // An editable box: a text field to type into, and beside it a list to
    // choose from, as the desktop window's editable combo boxes offer both.
    const box = document.createElement("div");
    box.className = "combo";
    box.style.font = fontOf(layout.comboFont);
    placeOn(box, c.place);
    const input = document.createElement("input");
    input.id = c.name;
    input.type = "text";
    input.autocomplete = "off";
    input.spellcheck = false;
    describe(input, c.name);
    input.addEventListener("input", () => act(() => core.call("wl_type", ["number", "string"], [id, input.value])));
    const select = document.createElement("select");
    select.id = `${c.name}List`;
    select.setAttribute("aria-label", layout.texts.choices.replace("%1", explained.get(c.name)?.name ?? c.name));
    listChooses(select, choose);
    box.append(input, select);
    stage.append(box);
    return { select, input, slot: box };
  });

  // Each box's row under the picture, its name as its visible label.
  const rows = combos.map(({ slot }, id) => {
    const row = document.createElement("div");
    row.className = "setting";
    const label = document.createElement("label");
    label.htmlFor = layout.combos[id].name;
    label.textContent = explained.get(layout.combos[id].name)?.name ?? layout.combos[id].name;
    row.append(label);
    return { row, slot };
  });
  function dock() {
    const narrow = kNarrow.matches;
    const settings = document.getElementById("settings");
    buttons.forEach((button, id) => {
      placeOn(button, narrow ? null : layout.buttons[id].place);
      (narrow ? buttonRow : stage).append(button);
    });
    rows.forEach(({ row, slot }, id) => {
      placeOn(slot, narrow ? null : layout.combos[id].place);
      if (narrow) row.append(slot);
      else stage.append(slot);
    });
    settings.replaceChildren(...(narrow ? [buttonRow, ...rows.map(({ row }) => row)] : []));
    combos.forEach(({ input }, id) => {
      if (input) input.style.width = narrow ? "" : `${layout.combos[id].place[2] - 22}px`;
    });
  }
  kNarrow.addEventListener("change", dock);
  dock();

  // The lecture controls: the speed, Step while paused.
  const speedBox = document.getElementById("speed");
  layout.speeds.forEach((name, index) => speedBox.add(new Option(name, String(index))));
  speedBox.value = String(layout.realTime);
  speedBox.addEventListener("change", () => act(() => core.call("wl_set_speed", ["number"], [Number(speedBox.value)])));
  const stepButton = document.getElementById("step");
  stepButton.addEventListener("click", () => act(() => core.call("wl_step")));

  describe(document.getElementById("picture"), "canvas");

  return {
    // Shows the buttons' captions and the boxes' texts and lists. Only what
    // changed is written: every write costs the page style and layout work.
    showControls(controls) {
      buttons.forEach((button, id) => {
        const caption = controls.buttons[layout.buttons[id].name];
        if (button.textContent !== caption) button.textContent = caption;
      });
      combos.forEach((box, id) => showCombo(box, controls.combos[layout.combos[id].name], layout.texts));
    },
    // Step works while paused; the title names a speed other than real time.
    showPace(pace) {
      if (stepButton.disabled !== !pace.paused) stepButton.disabled = !pace.paused;
      const title = pace.speed === layout.realTime ? layout.name : `${layout.name} \u2013 ${layout.speeds[pace.speed]}`;
      if (document.title !== title) document.title = title;
    },
  };
}
