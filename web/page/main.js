// The page's script: it draws what the core says, forwards what the user
// does and keeps the wall-clock pace. The demo itself, its texts and its
// numbers are the core's, the same C++ as the desktop window's.

import { showNotices, writeAddress } from "./address.js";
import { createAnalysis } from "./analysis.js";
import { createComparison } from "./compare.js";
import { createControls } from "./controls.js";
import { connectCore } from "./core.js";
import { createPace } from "./pace.js";
import { createPicture } from "./picture.js";
import { createSpoken } from "./spoken.js";
import { createWhatIf } from "./what_if.js";

const core = await connectCore();
const layout = core.parsed("wl_layout");
for (const element of document.querySelectorAll("[data-text]")) element.textContent = layout.texts[element.dataset.text];
for (const element of document.querySelectorAll("[data-label]")) {
  element.setAttribute("aria-label", layout.texts[element.dataset.label]);
}
document.title = layout.name;

// A seed from the address is read below; without one the page picks one,
// and writes it to the address so that copying the address shares the run.
const seedWords = crypto.getRandomValues(new Uint32Array(2));
core.call("wl_start", ["string"], [((BigInt(seedWords[0]) << 32n) | BigInt(seedWords[1])).toString()]);
showNotices(document.getElementById("notices"), core.parsed("wl_read_address", ["string"],
  [location.search.replace(/^\?/, "")]));

const canvas = document.getElementById("picture");
const picture = createPicture(canvas, layout);
const controls = createControls(document.getElementById("stage"), layout, core, act);
const analysis = createAnalysis(layout, core);
const whatIf = createWhatIf(layout, core);
const spoken = createSpoken(layout, core);
const pace = createPace(core);
const dialog = document.getElementById("message");

// What the page shows but the packets, as the core last handed it over: it
// hands over only the parts that changed.
const shown = {};

function showState() {
  const { messages, ...parts } = core.parsed("wl_state");
  Object.assign(shown, parts);
  if (parts.controls) controls.showControls(parts.controls);
  if (parts.pace) controls.showPace(parts.pace);
  if (parts.address) writeAddress(parts.address);
  if (messages.length) showMessages(messages);
}

function showFrame() {
  picture.draw(shown.labels, shown.drawing, core.packets(layout.packets.record.size));
  spoken.speak(shown.labels);
}

// Every user action runs in the core, then the page shows the new state.
function act(action) {
  action();
  showState();
  showFrame();
}

// A message stops the demo until it is read, as the desktop window's box does.
const pending = [];
function showMessages(messages) {
  pending.push(...messages);
  if (!dialog.open) nextMessage();
}
function nextMessage() {
  if (!pending.length) return;
  document.getElementById("messageText").textContent = pending.shift();
  dialog.showModal();
}
dialog.addEventListener("close", () => {
  pace.restart();
  nextMessage();
});

// The page at the window's size, scaled to fit.
const frame = document.getElementById("frame");
const stage = document.getElementById("stage");
function fitToPage() {
  const [width, height] = picture.size;
  const scale = Math.min(frame.clientWidth / width, (innerHeight * 0.8) / height, 3);
  stage.style.transform = `scale(${scale})`;
  frame.style.height = `${Math.ceil(height * scale)}px`;
  const ratio = devicePixelRatio || 1;
  canvas.width = Math.round(width * scale * ratio);
  canvas.height = Math.round(height * scale * ratio);
  picture.forget();
  showFrame();
}

// Most frames only move packets: then only the packets are read, from the
// core's memory, and the picture repainted where they were and are.
function onFrame(now) {
  if (!dialog.open && pace.run(now, shown.pace)) {
    if (core.call("wl_state_changed")) showState();
    showFrame();
  }
  analysis.follow(now);
  whatIf.follow(now);
  comparison.follow(now);
  requestAnimationFrame(onFrame);
}

// The picture follows its frame: the window's size, and the analysis panel
// opened beside it on a wide screen.
// Only a change of width counts: the frame's height is the picture's.
let frameWidth = frame.clientWidth;
new ResizeObserver(() => {
  if (frame.clientWidth !== frameWidth) {
    frameWidth = frame.clientWidth;
    fitToPage();
  }
}).observe(frame);
addEventListener("resize", fitToPage);
showState();
fitToPage();
spoken.speak(shown.labels, true);
const comparison = createComparison(layout, core, act);
document.body.dataset.ready = "true";
document.body.dataset.readyAt = String(Math.round(performance.now()));
requestAnimationFrame(onFrame);
