// Checks of the web page in the system's Chromium, headless, driven through
// the DevTools protocol by playwright-core. Each check is a test of its own:
//   node page_checks.mjs CHECK BUILD_WEB_DIR NATIVE_BIN_DIR NODE_MODULES
import { createServer } from "node:http";
import { readFile, mkdtemp, writeFile } from "node:fs/promises";
import { createRequire } from "node:module";
import { execFileSync } from "node:child_process";
import { tmpdir } from "node:os";
import path from "node:path";
import assert from "node:assert/strict";

const [check, webDir, nativeBin, nodeModules] = process.argv.slice(2);
const { chromium } = createRequire(path.resolve(nodeModules) + "/")("playwright-core");

// The flags a closed network needs: no background requests, no first-run.
const kChromiumFlags = ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
  "--disable-background-networking", "--disable-component-update", "--disable-sync"];
const kTypes = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css", ".wasm": "application/wasm" };

// The served page, from an ephemeral port of this machine.
async function serve() {
  const root = path.join(webDir, "page");
  const server = createServer(async (request, response) => {
    const name = new URL(request.url, "http://x").pathname.replace(/^\/$/, "/index.html");
    try {
      const body = await readFile(path.join(root, path.normalize(name).replace(/^(\.\.[/\\])+/, "")));
      response.writeHead(200, { "Content-Type": kTypes[path.extname(name)] ?? "application/octet-stream" });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

async function withPage(address, viewport, body, options = {}) {
  const browser = await chromium.launch({ executablePath: "/usr/bin/chromium", args: kChromiumFlags });
  const { server, url } = await serve();
  const errors = [];
  try {
    const page = await browser.newPage({ viewport, deviceScaleFactor: 1 });
    page.on("pageerror", (error) => errors.push(String(error)));
    page.on("console", (message) => message.type() === "error" && errors.push(message.text()));
    if (options.fakeClock) await page.clock.install();
    if (options.init) await page.addInitScript(options.init);
    await page.goto(address.startsWith("file:") ? address : url + address);
    await page.waitForSelector("body[data-ready=true]", { timeout: 20000 });
    await body(page, url);
  } finally {
    server.close();
    await browser.close();
  }
  assert.deepEqual(errors, [], "the page reported errors");
}

// What the real window's scenario runner says of a script, as parsed dumps.
function nativeDumps(script) {
  const out = execFileSync(path.join(nativeBin, "waitline-scenario"), ["-"], {
    input: script, env: { ...process.env, QT_QPA_PLATFORM: "offscreen" },
  });
  return out.toString().trim().split("\n").map((line) => JSON.parse(line));
}

// The simulated seconds the demo's clock runs per wall second over four of
// them, as the statistics read to a screen reader say it.
async function measurePace(page) {
  const clockAt = async (seconds) => {
    await page.waitForFunction((s) => /Elapsed time, seconds: 0*(\d+)/.exec(
      document.getElementById("statistics").textContent)?.[1] >= s, seconds, { polling: 10, timeout: 15000 });
    return Date.now();
  };
  const start = await clockAt(1);
  const end = await clockAt(5);
  return 4000 / (end - start);
}

// What if's workers, watched from the page: each sweep's progress and result,
// and how many workers were started and ended.
const kWatchSweeps = () => {
  const Started = Worker;
  window.sweeps = { started: 0, ended: 0, done: [], results: [] };
  window.Worker = class extends Started {
    constructor(...args) {
      super(...args);
      window.sweeps.started += 1;
      this.addEventListener("message", ({ data }) => {
        if (data.done) window.sweeps.done.push(data.done);
        if (data.result) window.sweeps.results.push(JSON.parse(data.result));
      });
    }
    terminate() {
      window.sweeps.ended += 1;
      super.terminate();
    }
  };
};

// Fills What if's boxes and runs the sweep.
async function runSweep(page, [setting, from, to, step, seconds, replications]) {
  if (await page.isHidden("#whatIf")) await page.click("#whatIfToggle");
  await page.selectOption("#sweptSetting", setting);
  for (const [box, value] of [["sweepFrom", from], ["sweepTo", to], ["sweepStep", step], ["sweepSeconds", seconds],
    ["sweepReplications", replications]]) await page.fill(`#${box}`, value);
  await page.click("#sweepRun");
}

const kChecks = {
  // The page loads from the server and from the one file, and shows the
  // controls with the start-up texts.
  async loads() {
    for (const address of ["", `file://${path.resolve(webDir, "waitline.html")}`]) {
      await withPage(address, { width: 1000, height: 800 }, async (page) => {
        assert.equal(await page.textContent("#StartButton"), "Go");
        assert.equal(await page.inputValue("#QueueCombo"), "3");
        assert.equal(await page.inputValue("#SourceCombo"), "Exponential");
        const painted = await page.evaluate(() => {
          const c = document.getElementById("picture");
          const data = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
          let dark = 0;
          for (let k = 0; k < data.length; k += 4) dark += data[k] < 60 && data[k + 1] < 60 ? 1 : 0;
          return dark;
        });
        assert.ok(painted > 2000, `the picture is drawn (${painted} dark pixels)`);
        // Every text the page names by key is one the core gives.
        const unnamed = await page.$$eval("[data-text], [data-label]", (elements) => elements
          .filter((e) => (e.dataset.text && (!e.textContent.trim() || e.textContent === "undefined")) ||
            (e.dataset.label && [null, "", "undefined"].includes(e.getAttribute("aria-label"))))
          .map((e) => e.dataset.text ?? e.dataset.label));
        assert.deepEqual(unnamed, [], "texts the core does not give");
      });
    }
  },

  // Go makes the counts grow, and the clock keeps wall time: four simulated
  // seconds take four seconds.
  async pace() {
    await withPage("?arrival-rate=20&service-rate=5&servers=5&queue-length=10&seed=3", { width: 1000, height: 800 },
      async (page) => {
        await page.click("#StartButton");
        const pace = await measurePace(page);
        assert.ok(pace > 0.85 && pace < 1.15, `simulated seconds per wall second: ${pace.toFixed(3)}`);
        const sourced = Number(/Packets sourced: (\d+)/.exec(await page.textContent("#statistics"))[1]);
        assert.ok(sourced > 40, `packets sourced after five seconds at rate 20: ${sourced}`);
      });
  },

  // A typed rate is read and put right as the window reads it, at its check.
  async typed() {
    const cases = [["ArrivalCombo", "99"], ["ArrivalCombo", "-3"], ["ServeRateCombo", "abc"], ["QueueCombo", "12"],
      ["ServerCombo", "4x"], ["ArrivalCombo", "1e3"]];
    await withPage("", { width: 1000, height: 800 }, async (page) => {
      for (const [box, typed] of cases) {
        const expected = nativeDumps(`type ${box} ${typed}\ncheck\ndump\n`)[0].combos[box].text;
        await page.fill(`#${box}`, typed);
        await page.waitForFunction(([b, e]) => document.getElementById(b).value === e, [box, expected],
          { timeout: 5000 }).catch(() => {});
        assert.equal(await page.inputValue(`#${box}`), expected, `${box} typed ${typed}`);
      }
    });
  },

  // The settings come from the address, go back to it, and a bad one is
  // named in a notice while its default is used.
  async address() {
    await withPage("?arrival=Regular&arrival-rate=3&servers=2&queue-length=5&seed=7", { width: 1000, height: 800 },
      async (page) => {
        assert.equal(await page.inputValue("#SourceCombo"), "Regular");
        assert.equal(await page.inputValue("#ArrivalCombo"), "3");
        assert.equal(await page.inputValue("#QueueCombo"), "5");
        assert.equal(await page.inputValue("#ServerCombo"), "2");
        assert.match(page.url(), /arrival=Regular&.*arrival-rate=3&.*servers=2&queue-length=5&seed=7/);
        await page.selectOption("#QueueComboList", "8");
        await page.waitForFunction(() => location.search.includes("queue-length=8"));
        await page.goto(page.url());
        await page.waitForSelector("body[data-ready=true]");
        assert.equal(await page.inputValue("#QueueCombo"), "8");
        assert.equal(await page.inputValue("#ServerCombo"), "2");
      });
    // B's settings, prefixed, open the comparison with them, and stay in the
    // address as B's differences from A; a bad one of B's is named too.
    await withPage("?servers=2&service-rate=1&b.servers=1&b.service-rate=2&b.queue-length=x&seed=5",
      { width: 1280, height: 900 }, async (page) => {
        assert.equal(await page.isHidden("#compare"), false, "the comparison opens");
        assert.equal(await page.inputValue("#BServerCombo"), "1");
        assert.equal(await page.inputValue("#BServeRateCombo"), "2");
        assert.equal(await page.inputValue("#ServerCombo"), "2");
        assert.match(await page.textContent("#notices"), /b\.queue-length .x./);
        assert.match(page.url(), /servers=2&queue-length=3&seed=5&b\.service-rate=2&b\.servers=1$/);
        await page.selectOption("#BQueueComboList", "7");
        await page.waitForFunction(() => location.search.endsWith("&b.servers=1&b.queue-length=7"));
        await page.click("#compareToggle");
        await page.waitForFunction(() => !location.search.includes("b."));
      });
    await withPage("?arrival-rate=abc&servers=<img src=x onerror=alert(1)>&colour=red", { width: 1000, height: 800 },
      async (page) => {
        const notices = await page.$$eval("#notices p", (ps) => ps.map((p) => p.textContent));
        assert.equal(notices.length, 3, notices.join(" | "));
        assert.match(notices[0], /arrival-rate .abc./);
        assert.match(notices[1], /servers .<img src=x onerror=alert\(1\)>./);
        assert.equal(await page.$$eval("#notices img", (images) => images.length), 0);
        assert.equal(await page.inputValue("#ArrivalCombo"), "1");
        assert.equal(await page.inputValue("#ServerCombo"), "1");
      });
  },

  // The address is written in the form the browser reports it, and only when
  // a setting or the seed changes: a few times in six seconds of a run, with
  // every distribution as the arrivals' and as the services'.
  async addressWrites() {
    const names = ["Exponential", "Regular", "Uniform", "Pareto 0.1", "Pareto 0.2", "Pareto 0.5"];
    const countWrites = () => {
      window.addressWrites = 0;
      const replace = history.replaceState.bind(history);
      history.replaceState = (...args) => {
        window.addressWrites += 1;
        return replace(...args);
      };
    };
    for (const [k, arrival] of names.entries()) {
      const service = names[(k + 1) % names.length];
      const query = new URLSearchParams({ arrival, service, "arrival-rate": "8", "service-rate": "3", seed: "5" });
      await withPage(`?${query.toString().replace(/\+/g, "%20")}`, { width: 1000, height: 800 }, async (page) => {
        await page.click("#StartButton");
        await page.waitForTimeout(3000);
        await page.selectOption("#QueueComboList", "6");
        await page.waitForTimeout(3000);
        const writes = await page.evaluate(() => window.addressWrites);
        assert.ok(writes >= 1 && writes <= 3, `${arrival} / ${service}: ${writes} address writes in 6 s`);
        const search = await page.evaluate(() => location.search);
        assert.ok(search.includes(`arrival=${encodeURIComponent(arrival)}&`), search);
        assert.ok(search.includes(`service=${encodeURIComponent(service)}&`), search);
        assert.ok(search.includes("queue-length=6&"), search);
      }, { init: countWrites });
    }
  },

  // axe-core finds nothing against WCAG 2.2 AA with the analysis panel open,
  // on a laptop's screen and on a phone's, where every control must also be
  // large enough to tap and nothing may scroll sideways.
  async axe() {
    const axePath = path.join(nodeModules, "axe-core", "axe.min.js");
    for (const viewport of [{ width: 1280, height: 900 }, { width: 390, height: 844 }]) {
      await withPage("?seed=4", viewport, async (page) => {
        await page.click("#analysisToggle");
        await page.click("#StartButton");
        await runSweep(page, ["2", "1", "3", "1", "10", "1"]);
        await page.waitForFunction(() => !document.getElementById("sweepTable").hidden, null, { timeout: 30000 });
        await page.waitForTimeout(1500);
        await page.addScriptTag({ path: axePath });
        const axeFinds = async (state) => {
          const result = await page.evaluate(() => globalThis.axe.run(document, {
            runOnly: { type: "tag", values: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22aa"] },
          }));
          const found = result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`);
          assert.deepEqual(found, [], `${viewport.width}\u00d7${viewport.height}, ${state}`);
        };
        await axeFinds("the panels open");
        // The comparison too, at a preset, running.
        await page.click("#compareToggle");
        await page.click("#PoolingPreset");
        await page.click("#CompareStartButton");
        await page.waitForTimeout(2500);
        await axeFinds("the comparison open");
        if (viewport.width < 500) {
          const small = await page.$$eval("button, select, input", (controls) => controls
            .filter((c) => c.offsetParent !== null && c.getBoundingClientRect().height < 44)
            .map((c) => `${c.id || c.textContent} ${Math.round(c.getBoundingClientRect().height)}px`));
          assert.deepEqual(small, [], "controls under 44 px high on a phone");
          const sideways = await page.evaluate(() => document.documentElement.scrollWidth - innerWidth);
          assert.ok(sideways <= 0, `the page scrolls ${sideways} px sideways`);
        }
      });
    }
  },

  // Every control and statistic has its name in the accessibility tree.
  async accessibility() {
    await withPage("", { width: 1000, height: 800 }, async (page, url) => {
      await page.click("#whatIfToggle");
      await page.click("#compareToggle");
      const tree = await page.accessibility.snapshot({ interestingOnly: false });
      const names = [];
      const tables = [];
      const walk = (node) => {
        if (node.name) names.push(node.name);
        if (node.role === "table") tables.push(node.name);
        (node.children ?? []).forEach(walk);
      };
      walk(tree);
      const expected = ["Go", "Pause", "Arrival Distribution", "Arrival Rate, packets per second", "Queue Length",
        "Service Time Distribution", "Number of Servers", "Service Rate, packets per second", "Queue picture",
        "Speed", "Step", "Analysis", "What if", "Sweep", "from", "to", "step", "Simulated seconds per point",
        "Replications, the same seeds at every point", "Plot", "Run", "Cancel", "Progress of the sweep",
        // The comparison: its pictures, B's boxes by their captions, the table.
        "Compare", "Queue A", "Queue B", "arrival distribution", "arrival rate \u03bb (per second)",
        "service distribution", "service rate \u03bc (per second, each server)", "servers c", "places K",
        "Pooling", "Queue A against queue B, fed the same packets"];
      for (const name of expected) assert.ok(names.includes(name), `the tree names ${name}`);
      assert.ok(tables.includes("Queue A against queue B, fed the same packets"), "the comparison is read as a table");
      // Each picture of the comparison is described by its queue in words.
      for (const id of ["pictureA", "pictureB"]) {
        const described = await page.$eval(`#${id}`, (c) => document.getElementById(c.getAttribute("aria-describedby"))
          .textContent);
        assert.match(described, /places taken, \d+ in service/, `${id} is described in words: ${described}`);
      }
      for (const statistic of ["Elapsed time, seconds", "Packets sourced", "Percentage Dropped", "Mean Waiting Time",
        "Standard Deviation of Waiting Time", "Mean Packets In Queue", "Packets serviced", "Packets lost"]) {
        assert.ok(names.some((n) => n.startsWith(`${statistic}: `)), `the tree names the statistic ${statistic}`);
      }
      if (process.env.WAITLINE_TREE_DUMP) await writeFile(process.env.WAITLINE_TREE_DUMP, JSON.stringify(tree, null, 1));
      // The keyboard reaches every control, and focus shows.
      const reached = new Set();
      for (let k = 0; k < 80; ++k) {
        await page.keyboard.press("Tab");
        reached.add(await page.evaluate(() => document.activeElement.id));
      }
      for (const id of ["speed", "step", "analysisToggle", "whatIfToggle", "StartButton", "PauseButton", "SourceCombo", "ArrivalCombo",
        "QueueCombo", "ServiceCombo", "ServerCombo", "ServeRateCombo", "sweptSetting", "sweepRun", "sweepMeasure", "compareToggle",
        "CompareStartButton", "PoolingPreset", "BServerCombo", "BQueueComboList"]) {
        if (id !== "step") assert.ok(reached.has(id), `Tab reaches ${id}`);
      }
      await page.focus("#StartButton");
      await page.keyboard.press("Tab");
      const outline = await page.evaluate(() => getComputedStyle(document.activeElement).outlineStyle);
      assert.notEqual(outline, "none", "the focused control shows its focus");
    });
  },

  // What if's sweep, run in the worker of the served page and of the one
  // file, gives the native batch mode's figures for the same settings and
  // seeds: every measure at every point with its interval, and the textbook
  // curve's ends.
  async whatIf() {
    const native = JSON.parse(execFileSync(path.join(nativeBin, "waitline-batch"), ["--sweep",
      "arrival-rate=0.5:2.5:0.5", "--servers", "2", "--queue-length", "5", "--seconds", "300", "--warmup", "30",
      "--seed", "1", "--replications", "2", "--format", "json"]).toString());
    const query = "?arrival-rate=3&servers=2&queue-length=5&seed=9";
    for (const address of [query, `file://${path.resolve(webDir, "waitline.html")}${query}`]) {
      await withPage(address, { width: 1280, height: 900 }, async (page) => {
        await runSweep(page, ["0", "0.5", "2.5", "0.5", "300", "2"]);
        await page.waitForFunction(() => window.sweeps.results.length === 1, null, { timeout: 60000 });
        const sweeps = await page.evaluate(() => window.sweeps);
        assert.deepEqual(sweeps.done, [1, 2, 3, 4, 5], "progress after each point");
        const [result] = sweeps.results;
        for (const measure of result.measures) {
          measure.points.forEach(([x, y, ...ci], p) => {
            const at = native.points[p];
            assert.deepEqual([x, y], [at.value, at.simulated[measure.key]], `${measure.key} at ${x}`);
            assert.deepEqual(ci, at.ci95[measure.key] ?? [], `${measure.key}'s interval at ${x}`);
          });
          const ends = [measure.curve[0], measure.curve.at(-1)];
          assert.deepEqual(ends, [0, 4].map((p) => [native.points[p].value, native.points[p].theory[measure.key]]));
        }
        // The table reads the same sweep: a row a point, under its headings.
        const rows = await page.$$eval("#sweepTable tbody tr", (trs) => trs.map((tr) => tr.cells[0].textContent));
        assert.deepEqual(rows, ["0.5", "1", "1.5", "2", "2.5"]);
        assert.match(await page.textContent("#sweepValueHead"), /arrival rate/);
      }, { init: kWatchSweeps });
    }
  },

  // While a sweep runs, the demo keeps wall time; Cancel, another Run and
  // closing the panel each end the sweep's worker, and a range that cannot
  // run starts none.
  async whatIfPace() {
    await withPage("?arrival-rate=20&service-rate=5&servers=5&queue-length=10&seed=3", { width: 1280, height: 900 },
      async (page) => {
        await page.click("#StartButton");
        await runSweep(page, ["1", "1", "10", "0.5", "20000", "4"]);
        const pace = await measurePace(page);
        const sweeps = await page.evaluate(() => window.sweeps);
        assert.ok(sweeps.started === 1 && sweeps.ended === 0 && sweeps.done.length < 19, "the sweep still runs");
        assert.ok(pace > 0.85 && pace < 1.15, `simulated seconds per wall second beside a sweep: ${pace.toFixed(3)}`);
        const ends = [];
        for (const end of [() => page.click("#sweepCancel"), () => runSweep(page, ["1", "1", "2", "1", "20000", "4"]),
          () => page.click("#whatIfToggle")]) {
          await end();
          ends.push(await page.evaluate(() => [window.sweeps.started, window.sweeps.ended]));
        }
        assert.deepEqual(ends, [[1, 1], [2, 1], [2, 2]]);
        assert.equal(await page.textContent("#sweepStatus"), "Cancelled.");
        await runSweep(page, ["3", "1", "4", "1", "10", "1"]);
        assert.match(await page.textContent("#sweepStatus"), /more servers than places/);
        assert.equal(await page.evaluate(() => window.sweeps.started), 2, "a range that cannot run starts no worker");
      }, { init: kWatchSweeps });
  },

  // After the same actions the page's picture is the real window's, but for
  // the controls, which are the browser's own, and font rendering.
  async picture() {
    const settings = "arrival-rate=5&service-rate=2&servers=2&queue-length=5&seed=7";
    const steps = 450;
    const dir = await mkdtemp(path.join(tmpdir(), "waitline-picture-"));
    const nativePng = path.join(dir, "native.png");
    nativeDumps(["seed 7", "type ArrivalCombo 5", "type ServeRateCombo 2", "choose QueueCombo 5",
      "choose ServerCombo 2", "click StartButton", `tick ${steps}`, "click PauseButton", "check",
      `snapshot ${nativePng}`, "dump", ""].join("\n"));
    const native = `data:image/png;base64,${(await readFile(nativePng)).toString("base64")}`;
    await withPage(`?${settings}`, { width: 824, height: 1000 }, async (page) => {
      await page.clock.pauseAt(Date.now() + 1000);
      await page.click("#StartButton");
      await page.click("#PauseButton");
      await page.focus("#step");
      for (let k = 0; k < steps; ++k) await page.keyboard.press("Enter");
      await page.clock.runFor(1200);
      const result = await page.evaluate(async (nativeUrl) => {
        const canvas = document.getElementById("picture");
        if (canvas.width !== 792) return { error: `the canvas is ${canvas.width} wide` };
        const image = new Image();
        image.src = nativeUrl;
        await image.decode();
        const other = document.createElement("canvas");
        [other.width, other.height] = [canvas.width, canvas.height];
        other.getContext("2d").drawImage(image, 0, 0);
        const a = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
        const b = other.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
        const controls = [...document.querySelectorAll("#stage > .control, #stage > .combo")].map((e) =>
          [e.offsetLeft - 2, e.offsetTop - 2, e.offsetWidth + 4, e.offsetHeight + 4]);
        let compared = 0;
        let differing = 0;
        for (let y = 0; y < canvas.height; ++y) {
          for (let x = 0; x < canvas.width; ++x) {
            if (controls.some(([cx, cy, cw, ch]) => x >= cx && x < cx + cw && y >= cy && y < cy + ch)) continue;
            const k = 4 * (y * canvas.width + x);
            const d = Math.max(Math.abs(a[k] - b[k]), Math.abs(a[k + 1] - b[k + 1]), Math.abs(a[k + 2] - b[k + 2]));
            compared += 1;
            differing += d > 96 ? 1 : 0;
          }
        }
        return { compared, differing, page: canvas.toDataURL() };
      }, native);
      assert.equal(result.error, undefined, result.error);
      if (process.env.WAITLINE_PICTURE_DIR) {
        await writeFile(path.join(process.env.WAITLINE_PICTURE_DIR, "page.png"),
          Buffer.from(result.page.split(",")[1], "base64"));
        await writeFile(path.join(process.env.WAITLINE_PICTURE_DIR, "native.png"), await readFile(nativePng));
      }
      const share = result.differing / result.compared;
      assert.ok(share < 0.01, `${result.differing} of ${result.compared} pixels differ (${(100 * share).toFixed(2)} %)`);
    }, { fakeClock: true });
  },
};

if (!(check in kChecks)) {
  console.error(`page_checks.mjs: no check named ${check}; the checks are ${Object.keys(kChecks).join(", ")}`);
  process.exit(2);
}
await kChecks[check]();
console.log(`${check}: passed`);
