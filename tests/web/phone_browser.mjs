// Headless Chromium holding the game the way a phone does: a 390x844 portrait viewport at
// three device pixels per CSS pixel, touch and no mouse.
import { execFileSync } from "node:child_process";
import { chromium } from "playwright-core";

export const PHONE = { width: 390, height: 844, scale: 3 };

// The browser named by VELKAR_CHROMIUM, or chromium on PATH.
function findChromium() {
  if (process.env.VELKAR_CHROMIUM) return process.env.VELKAR_CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
    } catch {
      // not this one
    }
  }
  throw new Error("no Chromium found: install it (tools/setup_web) or set VELKAR_CHROMIUM");
}

export async function launchBrowser() {
  return chromium.launch({
    executablePath: findChromium(),
    args: [
      // WebGL 2 on the CPU: the machines the tests run on have no GPU.
      "--use-angle=swiftshader",
      "--enable-unsafe-swiftshader",
      // Nothing but the game's own site: this network is closed, and a browser that keeps
      // calling home fills the log with refused connections.
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
      // Sound plays without a gesture in tests; the page's unlock is tried by the touch tests.
      "--autoplay-policy=no-user-gesture-required",
    ],
  });
}

// A fresh phone: its own storage, service workers and caches. `scale` is its device pixel
// ratio: a run of a thousand frames draws at 1, since the CPU rasteriser standing in for a
// phone's GPU needs several times a phone's frame time for three times three the pixels.
export async function newPhone(browser, { scale = PHONE.scale } = {}) {
  const context = await browser.newContext({
    viewport: { width: PHONE.width, height: PHONE.height },
    deviceScaleFactor: scale,
    hasTouch: true,
    isMobile: true,
    serviceWorkers: "allow",
  });
  const page = await context.newPage();
  const log = [];
  page.on("console", (message) => log.push(`${message.type()}: ${message.text()}`));
  page.on("pageerror", (error) => log.push(`page error: ${error.message}`));
  return { context, page, log };
}
