// Measures the web build in headless Chromium at a phone's size:
//   - what the first visit downloads, gzip-compressed (every file the offline copy holds);
//   - navigation to the first drawn level frame (median of fresh visits);
//   - the main thread's time per bot-played frame of each layout, next to the desktop build's
//     frame of the same layout (headless, and drawn by Mesa's software GL).
//
//   node bench/web/web_bench.mjs [SITE_DIR] [--layouts N] [--visits N]
// Run it from the repository after `tools/build_web` and the release preset's build.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";

import { launchBrowser, newPhone } from "../../tests/web/phone_browser.mjs";
import { serveSite } from "../../tests/web/site_server.mjs";

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 ? Number(args[at + 1]) : fallback;
};
const siteDir = args[0] && !args[0].startsWith("--") ? args[0] : "build/web";
const layouts = option("--layouts", 6);
const visits = option("--visits", 5);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

function downloadSize() {
  let raw = 0;
  let gzipped = 0;
  const rows = [];
  const walk = (folder) => {
    for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
      const file = path.join(folder, entry.name);
      if (entry.isDirectory()) {
        walk(file);
        continue;
      }
      const body = fs.readFileSync(file);
      const packed = zlib.gzipSync(body, { level: 9 }).length;
      raw += body.length;
      gzipped += packed;
      rows.push([path.relative(siteDir, file), body.length, packed]);
    }
  };
  walk(siteDir);
  rows.sort((a, b) => b[2] - a[2]);
  console.log("first visit download (gzip -9):");
  for (const [name, size, packed] of rows.slice(0, 6)) {
    console.log(`  ${name.padEnd(28)} ${(size / 1e6).toFixed(2).padStart(7)} MB -> ${(packed / 1e6).toFixed(2).padStart(6)} MB`);
  }
  console.log(`  all ${rows.length} files ${(raw / 1e6).toFixed(2)} MB -> ${(gzipped / 1e6).toFixed(2)} MB (goal <= 3 MB)`);
}

async function navigationToFirstFrame(browser, site) {
  const times = [];
  for (let i = 0; i < visits; ++i) {
    const { context, page } = await newPhone(browser);
    const started = Date.now();
    await page.goto(site.url);
    await page.waitForFunction(() => window.velkarFirstFrame === true, null, { timeout: 60_000, polling: 10 });
    times.push(Date.now() - started);
    await context.close();
  }
  console.log(`navigation to the first drawn level frame: median ${median(times)} ms of ${visits} fresh visits ` +
              `(${times.join(", ")}) (goal <= 2000 ms)`);
}

// The bot plays `layouts` runs in a row (a win moves on to the next layout); the main
// thread's busy time is sampled with the frame count, and each run's frames are cut out of
// the samples by the report's frame counts.
async function browserFrameCost(browser, site) {
  const { context, page } = await newPhone(browser, { scale: 1 });
  const cdp = await context.newCDPSession(page);
  await cdp.send("Performance.enable");
  await page.goto(site.url + `?autoplay&runs=${layouts}&fixed-step=0.0166667&audio=virtual`);
  const samples = [];
  for (;;) {
    const done = await page.evaluate(() => window.velkarReport != null);
    const frames = await page.evaluate(() => (window.velkarState ? window.velkarState.frames : 0));
    const { metrics } = await cdp.send("Performance.getMetrics");
    samples.push({ frames, busy: metrics.find((m) => m.name === "TaskDuration").value });
    if (done) break;
    await page.waitForTimeout(100);
  }
  const report = await page.evaluate(() => window.velkarReport);
  await context.close();
  const busyAt = (frame) => {
    const after = samples.findIndex((s) => s.frames >= frame);
    return samples[Math.max(0, after)].busy;
  };
  let frame = report.frames - report.runs.reduce((sum, run) => sum + run.frames, 0);
  return report.runs.map((run) => {
    const cost = (busyAt(frame + run.frames) - busyAt(frame)) / run.frames;
    frame += run.frames;
    return { layout: run.layout, result: run.result, ms: cost * 1000 };
  });
}

// Where the main thread's time goes while the bot plays the first layout: the JavaScript
// profiler's samples over a few seconds, sorted by who ran (the game's own wasm, the WebGL calls
// on their way to the GPU process, emscripten's glue, the browser itself) and by frame. The
// rest of the time the thread waits for the next animation frame, which SwiftShader's
// rasterising in the GPU process holds back on a machine without a GPU.
async function mainThreadShares(browser, site, seconds = 8) {
  const { context, page } = await newPhone(browser, { scale: 1 });
  const cdp = await context.newCDPSession(page);
  await page.goto(site.url + "?autoplay&runs=1&fixed-step=0.0166667&audio=virtual");
  await page.waitForFunction(() => window.velkarFirstFrame === true, null, { timeout: 60_000, polling: 10 });
  await cdp.send("Profiler.enable");
  await cdp.send("Profiler.setSamplingInterval", { interval: 200 });
  const framesAt = () => page.evaluate(() => window.velkarState.frames);
  const firstFrame = await framesAt();
  await cdp.send("Profiler.start");
  await page.waitForTimeout(seconds * 1000);
  const { profile } = await cdp.send("Profiler.stop");
  const frames = (await framesAt()) - firstFrame;
  await context.close();
  const nodes = new Map(profile.nodes.map((node) => [node.id, node]));
  const shares = {};
  profile.samples.forEach((id, i) => {
    const { functionName, url } = nodes.get(id).callFrame;
    const who = functionName === "(idle)" ? "waiting for the next frame"
              : functionName === "(program)" ? "the browser's own work"
              : functionName === "(garbage collector)" ? "garbage collection"
              : url.endsWith(".wasm") ? "the game (wasm)"
              : url.endsWith("velkar.js") ? "emscripten's glue (JavaScript)"
              : url === "" ? "WebGL and other browser calls"
              : "the page's JavaScript";
    shares[who] = (shares[who] || 0) + profile.timeDeltas[i] / 1000;
  });
  return { frames, seconds, shares };
}

function desktopFrameCost() {
  const bench = "build/release/bench/velkar_bench";
  if (!fs.existsSync(bench)) return {};
  let out;
  try {
    out = execFileSync(bench, [`--benchmark_filter=^BM_Layout(Drawn)?Frame/(${Array.from({ length: layouts }, (_, i) => i + 1).join("|")})(/|$)`, "--benchmark_format=json"],
                       { encoding: "utf8", env: { ...process.env, SDL_VIDEODRIVER: "offscreen" } });
  } catch (error) {
    console.log(`the desktop benchmarks did not run: ${error.message.split("\n")[0]}`);
    return {};
  }
  const costs = {};
  for (const b of JSON.parse(out).benchmarks) {
    if (b.error_occurred) continue;
    const scale = { ns: 1e-6, us: 1e-3, ms: 1 }[b.time_unit];
    costs[b.name] = b.real_time * scale;
  }
  return costs;
}

downloadSize();
const site = await serveSite(siteDir);
const browser = await launchBrowser();
try {
  await navigationToFirstFrame(browser, site);
  const runs = await browserFrameCost(browser, site);
  const desktop = desktopFrameCost();
  console.log("a bot-played frame, ms: browser main thread | desktop headless | desktop drawn (llvmpipe)");
  for (const run of runs) {
    const find = (prefix) => {
      // Google Benchmark appends the options of a run to its name (".../min_time:2.000").
      const name = Object.keys(desktop).find((n) => n === `${prefix}/${run.layout + 1}` ||
                                                     n.startsWith(`${prefix}/${run.layout + 1}/`));
      return name ? desktop[name].toFixed(3) : "-";
    };
    console.log(`  layout ${run.layout + 1} (${run.result}): ${run.ms.toFixed(3)} | ${find("BM_LayoutFrame")} | ${find("BM_LayoutDrawnFrame")}`);
  }
  const { frames, seconds, shares } = await mainThreadShares(browser, site);
  console.log(`the main thread while the bot plays layout 1: ${frames} frames in ${seconds} s, ms per frame:`);
  for (const [who, ms] of Object.entries(shares).sort((a, b) => b[1] - a[1]))
    console.log(`  ${who}: ${(ms / frames).toFixed(2)}`);
} finally {
  await browser.close();
  await site.close();
}
