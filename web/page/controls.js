// The controls: real browser controls at the desktop window's places on the
// picture, carrying the window's names and explanations, and the lecture
// controls above it. What the user does goes to the core; what the core says
// the controls show comes back through update().

import { fontOf } from "./picture.js";

function placeOn(element, [x, y, w, h]) {
  Object.assign(element.style, { left: `${x}px`, top: `${y}px`, width: `${w}px`, height: `${h}px` });
}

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
      return { select, input: null };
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
    input.style.width = `${c.place[2] - 22}px`; // beside the list's button
    describe(input, c.name);
    input.addEventListener("input", () => act(() => core.call("wl_type", ["number", "string"], [id, input.value])));
    const select = document.createElement("select");
    select.id = `${c.name}List`;
    select.setAttribute("aria-label", layout.texts.choices.replace("%1", explained.get(c.name)?.name ?? c.name));
    select.addEventListener("change", () => {
      const entry = select.value;
      select.value = "";
      if (entry !== "") choose(entry);
    });
    box.append(input, select);
    stage.append(box);
    return { select, input };
  });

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
      combos.forEach(({ select, input }, id) => {
        const combo = controls.combos[layout.combos[id].name];
        const entries = input ? ["", ...combo.list] : combo.list;
        if (select.options.length !== entries.length || entries.some((e, k) => select.options[k].value !== e)) {
          select.replaceChildren(...entries.map((e) => new Option(e === "" ? layout.texts.choose : e, e)));
        }
        if (input) {
          if (input.value !== combo.text) input.value = combo.text;
        } else if (select.value !== combo.text) {
          select.value = combo.text;
        }
      });
    },
    // Step works while paused; the title names a speed other than real time.
    showPace(pace) {
      if (stepButton.disabled !== !pace.paused) stepButton.disabled = !pace.paused;
      const title = pace.speed === layout.realTime ? layout.name : `${layout.name} \u2013 ${layout.speeds[pace.speed]}`;
      if (document.title !== title) document.title = title;
    },
  };
}
