// Plays the web build in headless Chromium at a phone's size and checks what a player would:
// the first level frame is drawn as on the desktop, one finger steers, the bot plays a run to
// its result and reports it as the desktop does, progress survives a reload, the offline copy
// starts the game with the network cut, and hiding the page pauses the game.
//
//   node tests/web/browser_test.mjs SITE_DIR DESKTOP_VELKAR [--screenshot FILE]
//
// DESKTOP_VELKAR is the desktop build of the same tree: its picture of the same frame (Mesa's
// software GL) and its report of the same run are what the browser is held against.
// --screenshot FILE keeps a picture of a run in progress at the phone's size.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

import { comparePictures } from "./picture.mjs";
import { PHONE, launchBrowser, newPhone } from "./phone_browser.mjs";
import { serveSite } from "./site_server.mjs";

const [siteDir, desktopVelkar, ...rest] = process.argv.slice(2);
if (!siteDir || !desktopVelkar) {
  console.error("usage: node tests/web/browser_test.mjs SITE_DIR DESKTOP_VELKAR [--screenshot FILE]");
  process.exit(2);
}
const screenshotAt = rest[0] === "--screenshot" ? rest[1] : null;
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "velkar-web-test-"));

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures += 1;
  return ok;
}

// The desktop game, run by the same options the page's address carries.
function desktop(args, env = {}) {
  const data = fs.mkdtempSync(path.join(scratch, "desktop-"));
  execFileSync(desktopVelkar, [...args, "--data-dir", data, "--audio", "virtual"], {
    env: { ...process.env, ...env },
    stdio: ["ignore", "ignore", "pipe"],
    timeout: 120_000,
  });
  return data;
}

const state = (page) => page.evaluate(() => window.velkarState || null);

// Waits until `ready` holds in the page, or the page shows that the game stopped (its message
// panel, an exit code), which fails at once with what the page says.
async function waitInPage(page, ready, arg, timeout) {
  const handle = await page.waitForFunction(([ready, arg]) => {
    const message = document.getElementById("velkar-message");
    if (message && !message.hidden) return { stopped: message.textContent };
    // eslint-disable-next-line no-new-func
    return new Function("arg", `return (${ready})(arg)`)(arg) ? { ready: true } : false;
  }, [ready.toString(), arg], { timeout, polling: 50 });
  const outcome = await handle.jsonValue();
  if (outcome.stopped !== undefined) throw new Error(`the page says: ${outcome.stopped}`);
}

const waitForFirstFrame = (page, timeout = 30_000) => waitInPage(page, () => window.velkarFirstFrame === true, null, timeout);
const waitForFrames = (page, frames) =>
  waitInPage(page, (frames) => window.velkarState && window.velkarState.frames > frames, frames, 30_000);

async function waitForReport(page, timeout) {
  await waitInPage(page, () => window.velkarReport !== null && window.velkarReport !== undefined, null, timeout);
  const report = await page.evaluate(() => window.velkarReport);
  const text = await page.locator("#velkar-report").textContent();
  check(JSON.stringify(JSON.parse(text)) === JSON.stringify(report),
        "the report is both window.velkarReport and the text of #velkar-report");
  return report;
}

// One finger, through the browser's own touch events (as a phone's screen sends them). A
// touch lives in one DevTools session, so each page keeps its own.
const sessions = new WeakMap();
async function touch(page, type, x, y) {
  if (!sessions.has(page)) sessions.set(page, await page.context().newCDPSession(page));
  await sessions.get(page).send("Input.dispatchTouchEvent", {
    type,
    touchPoints: type === "touchEnd" ? [] : [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }],
  });
}

async function drag(page, from, to, steps) {
  await touch(page, "touchStart", from.x, from.y);
  for (let i = 1; i <= steps; ++i) {
    await touch(page, "touchMove", from.x + ((to.x - from.x) * i) / steps, from.y + ((to.y - from.y) * i) / steps);
    await page.waitForTimeout(30);
  }
  await touch(page, "touchEnd", to.x, to.y);
}

// Hides or shows the page as switching apps does: the visibility the page reads, and the
// event it listens to.
async function setHidden(page, hidden) {
  await page.evaluate((hidden) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => hidden });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (hidden ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
}

async function firstFrameLooksAsOnTheDesktop(browser, site) {
  const { context, page, log } = await newPhone(browser);
  const started = Date.now();
  await page.goto(site.url);
  try {
    await waitForFirstFrame(page);
  } catch (error) {
    check(false, `the first level frame is drawn (${error.message}; page log: ${log.slice(-5).join(" | ")})`);
    await context.close();
    return;
  }
  check(true, `the first level frame is drawn (${Date.now() - started} ms after navigation)`);
  // The start screen holds still but for its hint: a second later is the same picture.
  await page.waitForTimeout(1000);
  const frames = (await state(page)).frames;
  const canvas = page.locator("#canvas");
  const box = await canvas.boundingBox();
  check(Math.round(box.width) === PHONE.width && Math.round(box.height) === PHONE.height,
        `the canvas fills the portrait viewport (${box.width}x${box.height})`);
  const size = await page.evaluate(() => [document.getElementById("canvas").width, document.getElementById("canvas").height]);
  check(size[0] === PHONE.width * PHONE.scale && size[1] === PHONE.height * PHONE.scale,
        `the canvas draws at the device pixel ratio (${size.join("x")})`);
  const browserPng = await canvas.screenshot();
  fs.writeFileSync(path.join(scratch, "browser-start.png"), browserPng);

  const desktopPicture = path.join(scratch, "desktop-start.png");
  desktop(["--frames", String(frames), "--window-size", `${PHONE.width}x${PHONE.height}`, "--screenshot", desktopPicture],
          { SDL_VIDEODRIVER: "offscreen" });
  const { differences, distinct } = await comparePictures(page, browserPng, fs.readFileSync(desktopPicture));
  const close = differences.filter((d) => d <= 24).length;
  check(distinct >= 6, `the picture holds a world, not one colour (${distinct} distinct cells)`);
  // Sky and HUD at the top, the player in the middle, the road at the bottom: every band of
  // the picture matches the desktop's.
  for (const [band, rows] of [["top (sky, HUD)", [0, 1, 2]], ["middle (player)", [5, 6, 7]], ["bottom (road)", [9, 10, 11]]]) {
    const cells = rows.flatMap((row) => differences.slice(row * 6, row * 6 + 6));
    const worst = Math.max(...cells);
    check(cells.filter((d) => d <= 24).length >= cells.length - 2,
          `the ${band} matches the desktop picture of frame ${frames} (largest cell difference ${worst.toFixed(0)})`);
  }
  check(close >= differences.length * 0.9, `${close} of ${differences.length} cells match the desktop picture`);
  await context.close();
}

async function oneFingerSteers(browser, site) {
  const { context, page } = await newPhone(browser, { scale: 1 });
  await page.goto(site.url + "?frames=150&fixed-step=0.0166667");
  await waitForFirstFrame(page);
  const middle = { x: PHONE.width / 2, y: PHONE.height * 0.7 };
  // The first touch starts the run; the drag to the left steers.
  await touch(page, "touchStart", middle.x, middle.y);
  await touch(page, "touchEnd", middle.x, middle.y);
  await waitForFrames(page, 0);
  await waitForFrames(page, (await state(page)).frames + 20);
  await drag(page, middle, { x: middle.x - 120, y: middle.y }, 12);
  const report = await waitForReport(page, 120_000);
  const run = report.runs[0];
  check(run && run.distance > 3, `the tap started the run (distance ${run && run.distance})`);
  check(run && run.playerOffset < -0.3, `a one-finger drag to the left steers left (offset ${run && run.playerOffset})`);
  await context.close();
}

async function autoplayReloadAndOffline(browser, site) {
  const { context, page, log } = await newPhone(browser, { scale: 1 });
  await page.goto(site.url + "?autoplay&until-result&fixed-step=0.0166667&audio=virtual");
  const report = await waitForReport(page, 600_000);
  desktop(["--headless", "--autoplay", "--until-result", "--fixed-step", "0.0166667",
                               "--report", path.join(scratch, "desktop-report.json")]);
  const expected = JSON.parse(fs.readFileSync(path.join(scratch, "desktop-report.json"), "utf8"));
  const run = report.runs && report.runs[0];
  check(run && run.result === expected.runs[0].result,
        `?autoplay&until-result plays to a result (${run && run.result}, desktop: ${expected.runs[0].result})`);
  check(JSON.stringify(Object.keys(report)) === JSON.stringify(Object.keys(expected)) &&
        JSON.stringify(Object.keys(run || {})) === JSON.stringify(Object.keys(expected.runs[0])),
        "the report reads as on the desktop (the same fields)");
  check(report.store.Level === expected.store.Level && report.store.Money > 0,
        `the result is stored (Level ${report.store.Level}, Money ${report.store.Money})`);
  const progressions = (r) => r.analytics.filter((a) => a.call === "progression").map((a) => `${a.status} ${a.name}`);
  check(JSON.stringify(progressions(report)) === JSON.stringify(progressions(expected)),
        `the analytics progression events match the desktop's (${progressions(report).join(", ")})`);
  if (JSON.stringify(run) !== JSON.stringify(expected.runs[0])) {
    console.log(`note the run differs in detail from the desktop's: ${JSON.stringify(run)} / ${JSON.stringify(expected.runs[0])}`);
  }

  // A reload reads the stored progress back from the browser's storage.
  await page.goto(site.url + "?frames=20");
  const again = await waitForReport(page, 60_000);
  check(again.store.Level === report.store.Level && again.store.Money === report.store.Money,
        `a reload keeps the stored level and coins (Level ${again.store.Level}, Money ${again.store.Money})`);
  check(await page.evaluate(() => window.velkarStorageKept === true), "the page says the browser keeps its storage");

  // The first visit left the offline copy: with the network cut, the game still starts.
  const controlled = await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.ready;
    return !!registration.active;
  });
  check(controlled, "the site's service worker is active after the first visit");
  site.setReachable(false);
  await context.setOffline(true);
  const served = site.requests.length;
  try {
    await page.goto(site.url + "?frames=20");
    const offline = await waitForReport(page, 60_000);
    check(offline.store.Level === report.store.Level, "a visit with the network cut starts the game and keeps the progress");
  } catch (error) {
    check(false, `a visit with the network cut starts the game (${error.message}; ${log.slice(-3).join(" | ")})`);
  }
  check(site.requests.length === served, "nothing reached the server while the network was cut");
  await context.setOffline(false);
  site.setReachable(true);
  await context.close();
}

// Two tabs of the game on one phone share its storage: the second waits, saying why, until
// the first is closed, and then starts on the data the first wrote (its first launch is
// already recorded).
async function aSecondTabWaitsForTheFirst(browser, site) {
  const { context, page: first } = await newPhone(browser, { scale: 1 });
  await first.goto(site.url);
  await waitForFirstFrame(first);
  const second = await context.newPage();
  await second.goto(site.url + "?frames=20");
  await second.waitForTimeout(2000);
  const waiting = await second.evaluate(() => ({
    state: window.velkarState,
    message: document.getElementById("velkar-message").hidden ? "" : document.getElementById("velkar-message").textContent,
  }));
  check(waiting.state === null && waiting.message.includes("open in another tab"),
        `a second tab waits while the first plays ("${waiting.message.split("\n")[0]}")`);
  await first.close();
  try {
    // The notice stays until the browser hands the lock over, which takes a moment on a slow
    // machine; only then does the game start.
    await second.waitForFunction(() => document.getElementById("velkar-message").hidden, null,
                                 { timeout: 60_000, polling: 50 });
    const report = await waitForReport(second, 60_000);
    const firstLaunch = report.analytics.some((a) => a.name === "app_first_launch");
    check(!firstLaunch, "once the first tab is closed the second starts, on the data the first wrote");
  } catch (error) {
    check(false, `once the first tab is closed the second starts (${error.message})`);
  }
  await context.close();
}

async function hidingThePagePauses(browser, site) {
  const { context, page } = await newPhone(browser);
  await page.goto(site.url);
  await waitForFirstFrame(page);
  await touch(page, "touchStart", PHONE.width / 2, PHONE.height * 0.7);
  await touch(page, "touchEnd", PHONE.width / 2, PHONE.height * 0.7);
  await page.waitForTimeout(500);
  await setHidden(page, true);
  await page.waitForTimeout(100);
  const hidden = await state(page);
  await page.waitForTimeout(1000);
  const later = await state(page);
  check(later.paused && later.gameTime - hidden.gameTime < 0.05,
        `hiding the page pauses the game (game time ${hidden.gameTime.toFixed(2)} -> ${later.gameTime.toFixed(2)} s over 1 s hidden)`);
  await setHidden(page, false);
  // A slow machine draws a frame or two a second at this ratio: wait for game time to move on
  // rather than for a fixed while.
  await waitInPage(page, (since) => !window.velkarState.paused && window.velkarState.gameTime > since + 0.3,
                   later.gameTime, 20_000).catch(() => {});  // the check says what it saw
  const shown = await state(page);
  check(!shown.paused && shown.gameTime > later.gameTime + 0.3,
        `showing it resumes (game time ${later.gameTime.toFixed(2)} -> ${shown.gameTime.toFixed(2)} s once shown)`);
  await context.close();
}

async function keepScreenshot(browser, site, file) {
  const { context, page } = await newPhone(browser, { scale: 2 });
  await page.goto(site.url + "?autoplay&audio=virtual");
  await waitForFirstFrame(page);
  await waitInPage(page, () => window.velkarState.gameTime > 9, null, 600_000);
  fs.writeFileSync(file, await page.screenshot());
  console.log(`wrote ${file}`);
  await context.close();
}

const site = await serveSite(siteDir);
const browser = await launchBrowser();
try {
  for (const test of [firstFrameLooksAsOnTheDesktop, oneFingerSteers, autoplayReloadAndOffline, aSecondTabWaitsForTheFirst,
                      hidingThePagePauses]) {
    try {
      await test(browser, site);
    } catch (error) {
      check(false, `${test.name}: ${error.stack || error}`);
    }
  }
  if (screenshotAt) await keepScreenshot(browser, site, screenshotAt);
} finally {
  await browser.close();
  await site.close();
}
console.log(failures === 0 ? "browser test: passed" : `browser test: ${failures} failed (pictures in ${scratch})`);
if (failures === 0) fs.rmSync(scratch, { recursive: true, force: true });
process.exit(failures === 0 ? 0 : 1);
