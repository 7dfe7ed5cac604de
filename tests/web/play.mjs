// The browser build in headless Chromium (SwiftShader's WebGL 2), as a phone would show it: the
// page loads, real taps play the first tutorial (where each step points, as the game tells the
// page), a reload must find the save and a real tap on the gear must open the settings; the
// bot (?autoplay=1) then plays a busy stop to measure the frame rate. Writes build/web/test-screenshot.png and prints the figures: download
// size, time to the first frame, frames a second.
//
//   node tests/web/play.mjs        (after ./scripts/setup.sh web)
//
// Skipped, with a message, where no chromium is installed (CHROMIUM=/path names one).
import { createRequire } from "node:module";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, statSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { dirname, extname, join, normalize, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { gzipSync } from "node:zlib";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const site = join(root, "build/web/site");
const shot = join(root, "build/web/test-screenshot.png");
// A phone in portrait: 390 x 844 points at two pixels a point.
const phone = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const tutorialBudgetMs = 240_000;

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
    } catch {}
  }
  return null;
}

const checks = [];
function check(name, ok, detail = "") {
  checks.push({ name, ok });
  console.log(`${ok ? "ok  " : "FAIL"} ${name}${detail ? ": " + detail : ""}`);
}

const sleep = ms => new Promise(r => setTimeout(r, ms));

// The page and its files from build/web/site, on a free port of 127.0.0.1.
function serveSite() {
  const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                  ".data": "application/octet-stream" };
  const server = createServer((req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, "http://x").pathname));
    const file = join(site, path === "/" ? "index.html" : path);
    try {
      if (!file.startsWith(site)) throw new Error("outside the site");
      const body = readFileSync(file);
      res.writeHead(200, { "Content-Type": types[extname(file)] || "application/octet-stream",
                           "Content-Length": body.length, "Cache-Control": "no-store" });
      res.end(body);
    } catch {
      res.writeHead(404);
      res.end();
    }
  });
  return new Promise(ok => server.listen(0, "127.0.0.1", () => ok(server)));
}

async function waitFor(page, what, predicate, timeoutMs) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const value = await page.evaluate(predicate);
    if (value) return value;
    if (Date.now() > until) throw new Error(`timed out after ${timeoutMs / 1000} s waiting for ${what}`);
    await sleep(250);
  }
}

// Where the game shows a named object, in page points (the canvas fills the page width).
async function pointOf(page, name) {
  return page.evaluate(name => {
    if (!window.Module || !Module._snapline_screen_point) return null;
    const text = UTF8ToString(Module._snapline_screen_point(allocateUTF8(name)));
    const p = JSON.parse(text);
    if (!p) return null;
    const canvas = Module.canvas, box = canvas.getBoundingClientRect();
    return { x: box.left + p[0] * box.width / canvas.width, y: box.top + p[1] * box.height / canvas.height };
  }, name);
}

async function gameState(page) {
  return page.evaluate(() => JSON.parse(UTF8ToString(Module._snapline_state())));
}

async function tapObject(page, name) {
  const p = await pointOf(page, name);
  if (!p) return false;
  await page.touchscreen.tap(p.x, p.y);
  return true;
}

async function framesPerSecond(page, ms) {
  const before = await page.evaluate(() => snapline.frames);
  await sleep(ms);
  return ((await page.evaluate(() => snapline.frames)) - before) * 1000 / ms;
}

async function tutorialTarget(page) {
  return page.evaluate(() => {
    const p = JSON.parse(UTF8ToString(Module._snapline_tutorial_target()));
    if (!p) return null;
    const canvas = Module.canvas, box = canvas.getBoundingClientRect();
    return { x: box.left + p[0] * box.width / canvas.width, y: box.top + p[1] * box.height / canvas.height };
  });
}

// The first tutorial by real taps, as a player would: the privacy window's ACCEPT, whatever each
// guided step points at, an advertisement's CLOSE, and the continue button at the end, until
// the game counts the tutorial done.
async function playFirstTutorial(page) {
  const taps = [], fps = [];
  const until = Date.now() + tutorialBudgetMs;
  let lastSample = Date.now(), framesAtSample = await page.evaluate(() => snapline.frames);
  while (Date.now() < until) {
    const done = await page.evaluate(() =>
      JSON.parse(UTF8ToString(Module._snapline_state())).prefs._TutorialLevel >= 1);
    if (done) return { done, taps, fps };
    const step = await tutorialTarget(page);
    if (step) {
      await page.touchscreen.tap(step.x, step.y);
      taps.push("step");
    }
    for (const name of ["ACCEPT", "CLOSE", "SuccessCanvas/TutorialContinue"])
      if (await tapObject(page, name)) taps.push(name);
    await sleep(700);
    if (Date.now() - lastSample > 3000) {
      const frames = await page.evaluate(() => snapline.frames);
      fps.push((frames - framesAtSample) * 1000 / (Date.now() - lastSample));
      lastSample = Date.now();
      framesAtSample = frames;
    }
  }
  return { done: false, taps, fps };
}

// A phone that switches to another app hides the page, which then gets no animation frames:
// the page must run the game once more itself, so that it pauses (and saves) at once; game
// time then stands still until the page shows again.
async function sendOutOfSight(page) {
  const setHidden = hidden => page.evaluate(hidden => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => hidden });
    Object.defineProperty(document, "visibilityState", { configurable: true,
                                                        get: () => hidden ? "hidden" : "visible" });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  const gameTime = () => page.evaluate(() => JSON.parse(UTF8ToString(Module._snapline_state())).time);
  const framesBefore = await page.evaluate(() => {
    // Frames the browser would draw are held back, as for a hidden tab.
    window.heldFrames = [];
    window.browserFrame = window.requestAnimationFrame;
    window.requestAnimationFrame = f => window.heldFrames.push(f);
    return new Promise(ok => setTimeout(() => ok(snapline.frames), 100));
  });
  await setHidden(true);
  const framesHidden = await page.evaluate(() => snapline.frames);
  const timeHidden = await gameTime();
  await page.evaluate(() => {
    window.requestAnimationFrame = window.browserFrame;
    for (const f of window.heldFrames) window.requestAnimationFrame(f);
  });
  await sleep(1000);
  const timeLater = await gameTime();
  check("a page sent out of sight runs the game once and pauses it",
        framesHidden === framesBefore + 1 && timeLater === timeHidden,
        `frames ${framesBefore} -> ${framesHidden} without the browser's; game time ${timeHidden} -> ${timeLater}`);
  await setHidden(false);
  await sleep(1000);
  const timeShown = await gameTime();
  check("the game goes on when the page shows again", timeShown > timeLater, `game time ${timeShown}`);
}

// A phone turned on its side: the game keeps a portrait column of the screen's height, at the
// pixel ratio, and takes the whole screen again when turned back.
async function rotate(page) {
  const size = () => page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  const px = phone.deviceScaleFactor;
  await page.setViewport({ ...phone, width: phone.height, height: phone.width });
  await sleep(1000);
  const side = await size();
  await page.setViewport(phone);
  await sleep(1000);
  const back = await size();
  const column = Math.floor(phone.width * 0.5625);
  check("a turned phone shows a portrait column, then the whole screen again",
        Math.abs(side[0] - column * px) <= px && side[1] === phone.width * px &&
        back[0] === phone.width * px && back[1] === phone.height * px,
        `${side.join("x")} on its side, ${back.join("x")} upright`);
}

function downloadSize() {
  const sizes = {};
  for (const f of ["snapline.wasm", "snapline.data", "snapline.js", "index.html"]) {
    const body = readFileSync(join(site, f));
    sizes[f] = { raw: body.length, gzip: gzipSync(body, { level: 9 }).length };
  }
  return sizes;
}

async function main() {
  const chromium = findChromium();
  if (!chromium) {
    console.log("web test skipped: no chromium found (install Debian's chromium, or set CHROMIUM)");
    return 0;
  }
  try {
    statSync(join(site, "snapline.wasm"));
  } catch {
    console.error(`web test: ${site}/snapline.wasm is missing: run ./scripts/setup.sh web first`);
    return 1;
  }
  let puppeteer;
  try {
    puppeteer = createRequire(join(root, "build/web/node/"))("puppeteer-core");
  } catch {
    console.error("web test: puppeteer-core is not in build/web/node/: run ./scripts/setup.sh web first");
    return 1;
  }
  const server = await serveSite();
  const url = `http://127.0.0.1:${server.address().port}/`;
  const profile = mkdtempSync(join(tmpdir(), "snapline-web-"));
  const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--no-first-run", "--disable-quic"];
  if (process.getuid?.() === 0) args.push("--no-sandbox");  // Chromium refuses to start as root without it
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, userDataDir: profile, args });
  const errors = [];
  try {
    const page = await browser.newPage();
    await page.setViewport(phone);
    // Counts the vibrations the game asks the browser for.
    await page.evaluateOnNewDocument(() => {
      window.vibrations = 0;
      navigator.vibrate = () => { window.vibrations++; return true; };
    });
    page.on("pageerror", e => errors.push(e.message));
    page.on("console", m => { if (process.env.VERBOSE) console.log("  page:", m.text()); });

    // First visit, over a phone's network (4 MB/s): the loading bar, a portrait canvas at the
    // phone's pixel ratio, the tutorial played.
    const cdp = await page.createCDPSession();
    await cdp.send("Network.enable");
    await cdp.send("Network.emulateNetworkConditions",
                   { offline: false, latency: 40, downloadThroughput: 4_000_000, uploadThroughput: 1_000_000 });
    await page.goto(url + "?seed=3");
    const problem = await page.evaluate(() => snapline.problem);
    check("the page finds WebGL 2 and wasm tail calls", !problem, problem || "");
    if (problem) return 1;
    const bar = [];
    while (!(await page.evaluate(() => snapline.firstFrameMs)) && bar.length < 600) {
      bar.push(await page.evaluate(() => parseFloat(document.getElementById("fill").style.width) || 0));
      await sleep(100);
    }
    const between = bar.filter(w => w > 0 && w < 100);
    check("the loading bar fills while the files arrive",
          between.length >= 2 && bar.every((w, i) => i === 0 || w >= bar[i - 1]),
          `${between.length} readings between empty and full`);
    await cdp.send("Network.emulateNetworkConditions",
                   { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    const firstFrameMs = await waitFor(page, "the first frame", () => snapline.firstFrameMs, 90_000);
    check("the first frame is drawn and the loading cover goes", await page.evaluate(() =>
      document.getElementById("cover").classList.contains("hidden")), `${Math.round(firstFrameMs)} ms after load`);
    const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    const want = [phone.width * phone.deviceScaleFactor, phone.height * phone.deviceScaleFactor];
    check("the canvas fills the portrait screen at the pixel ratio", canvas[0] === want[0] && canvas[1] === want[1],
          `${canvas[0]}x${canvas[1]}, expected ${want[0]}x${want[1]}`);
    const played = await playFirstTutorial(page);
    check("real taps played the first tutorial through", played.done && played.taps.includes("step"),
          `taps: ${played.taps.join(", ")}`);
    const haptics = (await gameState(page)).haptics;
    const vibrations = await page.evaluate(() => window.vibrations);
    check("pulses vibrate the phone through the browser",
          haptics.device === "vibration" && haptics.pulses.length > 0 && vibrations > 0,
          `device ${haptics.device}, ${haptics.pulses.length} pulses, ${vibrations} vibrations`);
    const audio = await page.evaluate(() => snapline.audioStates());
    check("sound started on the first tap", audio.length > 0 && audio.every(s => s === "running"), audio.join(", "));
    // A save that never reaches IndexedDB shows as a missing save after the reload.
    await waitFor(page, "the save to reach IndexedDB", () => snapline.savesPersisted > 0, 20_000).catch(() => {});
    await sleep(1000);  // a copy begun by the last save ends

    // Second visit: the save is there, and the game answers real taps on its own buttons.
    await page.goto(url);
    const reloadFrameMs = await waitFor(page, "the first frame after the reload", () => snapline.firstFrameMs, 90_000);
    await sleep(1500);
    const prefs = (await gameState(page)).prefs;
    check("the reload found the finished tutorial in the save", prefs._TutorialLevel === 1 && prefs.Money > 0,
          `_TutorialLevel ${prefs._TutorialLevel}, Money ${prefs.Money}`);
    check("the privacy answer survived the reload", !(await pointOf(page, "ACCEPT")));
    // The game's own loading screen comes first; the gear shows with the play screen.
    await waitFor(page, "the play screen's gear", () => UTF8ToString(
      Module._snapline_screen_point(allocateUTF8("Canvas/SettingsButton"))) !== "null", 60_000);
    const gear = await tapObject(page, "Canvas/SettingsButton");
    const close = gear && await waitFor(page, "the settings panel", () =>
      Module._snapline_screen_point(allocateUTF8("SettingsCanvas/BG/Panel/CloseButton")) &&
      UTF8ToString(Module._snapline_screen_point(allocateUTF8("SettingsCanvas/BG/Panel/CloseButton"))) !== "null",
      10_000).catch(() => false);
    check("a real tap on the gear opens the settings", Boolean(close));
    await page.screenshot({ path: shot });
    if (close) await tapObject(page, "SettingsCanvas/BG/Panel/CloseButton");
    await sleep(500);
    await sendOutOfSight(page);
    await rotate(page);
    const fpsHere = await framesPerSecond(page, 4000);

    // A busy stop: the sandbox course starts at three enemies, a gunner and their props, and
    // the bot ropes them.
    await page.goto(url + "?level=Sandbox&autoplay=1&seed=3");
    await waitFor(page, "the sandbox's first frame", () => snapline.firstFrameMs, 90_000);
    // A throwaway save asks about privacy again; the bot starts once it is answered.
    for (let i = 0; i < 20 && !(await tapObject(page, "ACCEPT")); i++) await sleep(250);
    await sleep(2000);
    const fpsBusy = await framesPerSecond(page, 6000);
    await page.screenshot({ path: join(root, "build/web/test-busy-stop.png") });
    check("no script errors on the page", errors.length === 0, errors.slice(0, 3).join(" | "));

    const sizes = downloadSize();
    const gz = sizes["snapline.wasm"].gzip + sizes["snapline.data"].gzip;
    const mb = n => (n / 1048576).toFixed(2) + " MB";
    console.log(`figures: download ${mb(gz)} gzipped (wasm ${mb(sizes["snapline.wasm"].raw)} -> ` +
                `${mb(sizes["snapline.wasm"].gzip)}, data ${mb(sizes["snapline.data"].raw)} -> ` +
                `${mb(sizes["snapline.data"].gzip)}); first frame ${Math.round(firstFrameMs)} ms after load at 4 MB/s, ` +
                `${Math.round(reloadFrameMs)} ms on the reload (local, unthrottled); ` +
                `frames a second during the tutorial ${played.fps.map(f => f.toFixed(1)).join(" ")}, ` +
                `at the start of the next tutorial ${fpsHere.toFixed(1)}, at the sandbox's busy stop ` +
                `${fpsBusy.toFixed(1)}; screenshot ${shot}`);
  } finally {
    await browser.close();
    server.close();
    rmSync(profile, { recursive: true, force: true });
  }
  const failed = checks.filter(c => !c.ok).length;
  console.log(`web: ${checks.length - failed} passed, ${failed} failed`);
  return failed ? 1 : 0;
}

main().then(code => process.exit(code), e => {
  console.error("web test: " + (e.stack || e));
  process.exit(1);
});
