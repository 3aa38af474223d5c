// What if's worker: an instance of the core of its own runs the sweep a
// point at a time and says after each how far it got, while the page's
// animation keeps its pace on the page's own thread. The page ends the
// worker to cancel a sweep. A classic script, not a module: the one-file
// page starts it from a Blob that holds the core before it.
/* global WaitlineCore */
if (typeof WaitlineCore === "undefined") importScripts("waitline-core.js");
const ready = WaitlineCore();
const kRequest = ["string", "number", "number", "number", "number", "number", "number"];

onmessage = async ({ data }) => {
  const core = await ready;
  const count = core.ccall("wl_sweep_start", "number", kRequest, [data.settings, ...data.request]);
  for (let k = 0; k < count; ++k) {
    core.ccall("wl_sweep_point", null, ["number"], [k]);
    postMessage({ done: k + 1, of: count });
  }
  postMessage({ result: count > 0 ? core.ccall("wl_sweep_result", "string", [], []) : null });
};
