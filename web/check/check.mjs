// Plays the web build in the installed Chromium, headless, and checks what a player would see:
// a script's dumps, the menu and the city drawn, progress kept across a reload, the game
// played with fingers on a phone-sized screen, and the city's frame rate.
//
//   node check.mjs --url http://127.0.0.1:PORT/ --chromium PATH --out FOLDER
//                  --native-dump FILE --memory MB --cpus N [--only TEXT]
//
// --only runs only the steps whose name holds TEXT ("frame rate" to measure it alone).
//
// Every step has a time limit and ends with one line: "ok: ..." or "FAILED: ...". The exit
// status is the number of failed steps.
import { mkdir, readFile, writeFile } from "node:fs/promises";
import { cpus } from "node:os";
import { join } from "node:path";
import { parseArgs } from "node:util";
import puppeteer from "puppeteer-core";

const { values: options } = parseArgs({
  options: {
    url: { type: "string" },
    chromium: { type: "string" },
    out: { type: "string" },
    "native-dump": { type: "string" },
    memory: { type: "string", default: "4096" },
    cpus: { type: "string", default: "4" },
    only: { type: "string" },
    "fps-seconds": { type: "string", default: "10" },
  },
});
for (const needed of ["url", "chromium", "out"]) {
  if (!options[needed]) {
    console.error(`check.mjs: --${needed} is needed`);
    process.exit(2);
  }
}
await mkdir(options.out, { recursive: true });

const isRoot = process.getuid && process.getuid() === 0;
const chromiumFlags = [
  "--enable-unsafe-swiftshader",
  "--use-angle=swiftshader",
  "--ignore-gpu-blocklist",
  "--lang=en-US",
  "--autoplay-policy=no-user-gesture-required",
  // A hidden or unfocused headless page still gets its animation frames at full rate.
  "--disable-background-timer-throttling",
  "--disable-renderer-backgrounding",
  "--disable-backgrounding-occluded-windows",
  ...(isRoot ? ["--no-sandbox"] : []),
];

const seconds = (s) => s * 1000;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Runs `body` with a time limit, failing with `what` when it passes.
async function within(ms, what, body) {
  let timer;
  const limit = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`${what}: no result within ${ms / 1000} s`)), ms);
  });
  try {
    return await Promise.race([body(), limit]);
  } finally {
    clearTimeout(timer);
  }
}

async function launch(profile, size, touch = false) {
  return puppeteer.launch({
    executablePath: options.chromium,
    headless: true,
    userDataDir: profile,
    args: [...chromiumFlags, `--window-size=${size.width},${size.height}`],
    defaultViewport: { width: size.width, height: size.height, hasTouch: touch, isMobile: touch },
    protocolTimeout: seconds(240),
  });
}

// Opens the page and collects its console; fails on a page error.
async function open(browser, query, console_lines) {
  const page = await browser.newPage();
  page.on("console", (message) => console_lines.push(message.text()));
  page.on("pageerror", (error) => console_lines.push("page error: " + error.message));
  await page.goto(new URL(query, options.url).href, { waitUntil: "load", timeout: seconds(60) });
  return page;
}

async function waitForStatus(page, wanted, ms) {
  await page.waitForFunction(
    (list) => list.includes(document.body.dataset.status) || /fail|cannot/.test(document.body.dataset.status || ""),
    { timeout: ms, polling: 200 },
    wanted,
  );
  const status = await page.evaluate(() => document.body.dataset.status);
  if (!wanted.includes(status)) throw new Error(`the page says "${status}"`);
  return status;
}

const dump = (page) => page.evaluate(() => JSON.parse(Module.ccall("velmaro_dump", "string")));

// Waits for the next `count` animation frames of the page.
const frames = (page, count) =>
  page.evaluate(
    (n) =>
      new Promise((resolve) => {
        const step = () => (--n <= 0 ? resolve() : requestAnimationFrame(step));
        requestAnimationFrame(step);
      }),
    count,
  );

// A screenshot's share of distinct colours and its brightest and darkest pixels, measured in
// the page: a blank or single-colour canvas fails.
async function drawnPicture(page, file) {
  const png = await page.screenshot({ path: file, type: "png" });
  const stats = await page.evaluate(async (base64) => {
    const image = new Image();
    image.src = "data:image/png;base64," + base64;
    await image.decode();
    const canvas = document.createElement("canvas");
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    const { data } = context.getImageData(0, 0, image.width, image.height);
    const colours = new Set();
    let low = 255 * 3;
    let high = 0;
    for (let i = 0; i < data.length; i += 4 * 7) {
      const sum = data[i] + data[i + 1] + data[i + 2];
      low = Math.min(low, sum);
      high = Math.max(high, sum);
      colours.add((data[i] >> 3) * 1024 + (data[i + 1] >> 3) * 32 + (data[i + 2] >> 3));
    }
    return { colours: colours.size, contrast: high - low };
  }, Buffer.from(png).toString("base64"));
  if (stats.colours < 50 || stats.contrast < 150)
    throw new Error(`${file} looks blank (${stats.colours} colours, contrast ${stats.contrast})`);
  return stats;
}

// Where two dumps differ, as paths to the differing fields.
function differences(a, b, path = "", out = []) {
  if (typeof a !== typeof b || Array.isArray(a) !== Array.isArray(b) || (a === null) !== (b === null)) {
    out.push(`${path || "/"}: ${JSON.stringify(a)} here, ${JSON.stringify(b)} natively`);
  } else if (a && typeof a === "object") {
    for (const key of new Set([...Object.keys(a), ...Object.keys(b)])) {
      if (path === "" && key === "backend") continue;
      differences(a[key], b[key], `${path}/${key}`, out);
    }
  } else if (a !== b) {
    out.push(`${path}: ${JSON.stringify(a)} here, ${JSON.stringify(b)} natively`);
  }
  return out;
}

const device = `memory=${options.memory}&cpus=${options.cpus}&culture=en_US`;
const results = [];
let browsers = [];

async function step(name, body) {
  if (options.only && !name.includes(options.only)) return;
  const started = Date.now();
  const first = results.length;
  const console_lines = [];
  try {
    const note = await body(console_lines);
    results.push(`ok: ${name}${note ? ` (${note})` : ""} [${((Date.now() - started) / 1000).toFixed(1)} s]`);
  } catch (error) {
    results.push(`FAILED: ${name}: ${error.message}`);
    const tail = console_lines.slice(-15).map((line) => "    " + line.slice(0, 300));
    if (tail.length) results.push("  the page's last console lines:", ...tail);
  } finally {
    for (const browser of browsers) await browser.close().catch(() => {});
    browsers = [];
  }
  for (const line of results.slice(first)) console.log(line);
}

async function browser(profile, size, touch) {
  const opened = await launch(join(options.out, profile), size, touch);
  browsers.push(opened);
  return opened;
}

const desktop = { width: 1280, height: 720 };
// The headless backend's screen, so that the script's dump has the same rectangles.
const fullHd = { width: 1920, height: 1080 };
const phone = { width: 844, height: 390 };
const scriptTime = seconds(300);

async function runDemoScript(profile, console_lines) {
  const page = await open(await browser(profile, fullHd), `./?${device}&script=check/demo.script`, console_lines);
  await within(scriptTime, "the demo script", () => waitForStatus(page, ["script finished"], scriptTime));
  const dumps = console_lines.filter((line) => line.startsWith("{"));
  if (!dumps.length) throw new Error("the script printed no dump");
  return dumps.map((line) => JSON.parse(line));
}

let demoDump = null;
await step("the demo script's dumps equal the native headless run's, but for backend", async (lines) => {
  const dumps = await runDemoScript("profile-demo", lines);
  demoDump = dumps.at(-1);
  await writeFile(join(options.out, "demo-dump.json"), JSON.stringify(demoDump, null, 1));
  const native = (await readFile(options["native-dump"], "utf8"))
    .split("\n")
    .filter((line) => line.startsWith("{"))
    .map((line) => JSON.parse(line));
  if (native.length !== dumps.length)
    throw new Error(`${dumps.length} dumps here, ${native.length} natively`);
  dumps.forEach((here, i) => {
    const found = differences(here, native[i]);
    if (found.length)
      throw new Error(`dump ${i + 1}: ${found.length} fields differ:\n    ` + found.slice(0, 20).join("\n    "));
  });
  return `${dumps.length} dumps`;
});

await step("a reload with the same profile keeps the balance and the collected bundles", async (lines) => {
  if (!demoDump) throw new Error("needs the demo script's run");
  const page = await open(await browser("profile-demo", desktop), `./?${device}`, lines);
  await within(seconds(90), "the game's start", () => waitForStatus(page, ["playing"], seconds(90)));
  await frames(page, 10);
  const now = await dump(page);
  const before = persisted(demoDump);
  const after = persisted(now);
  if (JSON.stringify(before) !== JSON.stringify(after))
    throw new Error(`after the reload ${JSON.stringify(after)}, before it ${JSON.stringify(before)}`);
  return JSON.stringify(after).slice(0, 120);
});

await step("the menu and the city are drawn", async (lines) => {
  const b = await browser("profile-pictures", desktop);
  const menu = await open(b, `./?${device}`, lines);
  await within(seconds(90), "the menu", () => waitForStatus(menu, ["playing"], seconds(90)));
  await frames(menu, 30);
  const firstFrame = await menu.evaluate(() => window.velmaroFirstFrame);
  const m = await drawnPicture(menu, join(options.out, "menu.png"));
  const city = await open(b, `./?${device}&scene=City`, lines);
  await within(seconds(90), "the city", () => waitForStatus(city, ["playing"], seconds(90)));
  await frames(city, 60);
  const c = await drawnPicture(city, join(options.out, "city.png"));
  return `first frame ${(firstFrame / 1000).toFixed(2)} s after the page's load began; menu ${m.colours} colours, city ${c.colours} colours`;
});

await step("on an 844 x 390 touch screen a tap on Play starts the game and the stick walks the player", async (lines) => {
  const page = await open(await browser("profile-phone", phone, true), `./?${device}`, lines);
  await within(seconds(90), "the menu", () => waitForStatus(page, ["playing"], seconds(90)));
  await frames(page, 30);
  await page.screenshot({ path: join(options.out, "phone-menu.png") });
  const play = await buttonCentre(page, "PlayButton");
  await page.touchscreen.tap(play.x, play.y);
  await page.waitForFunction(
    () => JSON.parse(Module.ccall("velmaro_dump", "string")).active_scene !== "ToMenu",
    { timeout: seconds(30), polling: 100 },
  );
  // The play button shows an ad first: closed as a player would, with its close button once
  // it shows (after two seconds).
  for (let i = 0; i < 3 && (await adShowing(page)); ++i) {
    await sleep(seconds(2.5));
    const close = await adClose(page);
    await page.touchscreen.tap(close.x, close.y);
    await frames(page, 10);
  }
  if (await adShowing(page)) throw new Error("the ad after Play does not close with a tap");
  await frames(page, 30);
  const before = playerPosition(await dump(page));
  await page.screenshot({ path: join(options.out, "phone-game.png") });
  // The stick: a finger down at the lower left, pushed up, held, let go.
  const start = { x: phone.width * 0.15, y: phone.height * 0.8 };
  await page.touchscreen.touchStart(start.x, start.y);
  for (let i = 1; i <= 5; ++i) await page.touchscreen.touchMove(start.x, start.y - i * 12);
  await frames(page, 60);
  await page.screenshot({ path: join(options.out, "phone-walk.png") });
  await page.touchscreen.touchEnd();
  const after = playerPosition(await dump(page));
  const moved = Math.hypot(after[0] - before[0], after[2] - before[2]);
  if (!(moved > 0.5)) throw new Error(`the player moved ${moved.toFixed(2)} m (${before} to ${after})`);
  return `${(await dump(page)).active_scene}, walked ${moved.toFixed(1)} m`;
});

await step("two fingers at once on an 844 x 390 touch screen: the stick steers while Throttle is held, and the page neither scrolls, zooms nor gets mouse clicks", async (lines) => {
  const page = await open(await browser("profile-fingers", phone, true), `./?${device}&scene=City`, lines);
  await within(seconds(90), "the city", () => waitForStatus(page, ["playing"], seconds(90)));
  await watchPageInput(page);
  await run(page, "move Player 972.5 20.15875 930\nframes 30");
  const drive = await buttonCentre(page, "DriveSedanButton");
  await page.touchscreen.tap(drive.x, drive.y);
  await frames(page, 10);
  if (!activeObject(await dump(page), "VehiclePanel")) throw new Error("a tap on Drive did not seat the player in the sedan");
  const before = sedan(await dump(page));
  // One finger on the stick's side, clear of the Left and Right controls, the other on Throttle.
  const throttle = await buttonCentre(page, "ThrottleControl");
  const stick = { x: phone.width * 0.3, y: phone.height * 0.6 };
  for (const control of ["LeftControl", "RightControl"]) {
    const { rect, scale } = await objectRect(page, control);
    const [left, top, width, height] = rect.map((v) => v * scale);
    if (stick.x >= left && stick.x < left + width && stick.y >= top && stick.y < top + height)
      throw new Error(`the stick's finger would land on ${control}`);
  }
  const cdp = await page.createCDPSession();
  const touch = (type, points) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points });
  const onThrottle = { x: throttle.x, y: throttle.y, id: 2 };
  await touch("touchStart", [{ ...stick, id: 1 }, onThrottle]);
  for (let i = 1; i <= 4; ++i) await touch("touchMove", [{ x: stick.x + i * 10, y: stick.y, id: 1 }, onThrottle]);
  await frames(page, 90);
  const held = (await dump(page));
  await touch("touchEnd", []);
  const after = sedan(held);
  const moved = Math.hypot(after.position[0] - before.position[0], after.position[2] - before.position[2]);
  const turned = Math.abs(((after.rotation[1] - before.rotation[1] + 540) % 360) - 180);
  if (!(moved > 2)) throw new Error(`with Throttle held the sedan moved ${moved.toFixed(2)} m`);
  if (!(turned > 5)) throw new Error(`with the stick pushed right the sedan turned ${turned.toFixed(1)} degrees`);
  // Two fingers spread apart, as to zoom the page.
  const centre = { x: phone.width * 0.7, y: phone.height * 0.4 };
  await touch("touchStart", [{ x: centre.x - 20, y: centre.y, id: 3 }, { x: centre.x + 20, y: centre.y, id: 4 }]);
  for (let i = 1; i <= 6; ++i)
    await touch("touchMove", [{ x: centre.x - 20 - i * 15, y: centre.y - i * 5, id: 3 }, { x: centre.x + 20 + i * 15, y: centre.y + i * 5, id: 4 }]);
  await touch("touchEnd", []);
  await frames(page, 10);
  const seen = await page.evaluate(() => ({ ...window.velmaroCheckInput, scale: visualViewport.scale, scrollX, scrollY }));
  if (seen.mouse) throw new Error(`the page got ${seen.mouse} mouse events from fingers`);
  if (seen.scale !== 1 || seen.scrollX || seen.scrollY)
    throw new Error(`the page zoomed to ${seen.scale} or scrolled to ${seen.scrollX}, ${seen.scrollY}`);
  if (seen.most < 2) throw new Error(`the page saw at most ${seen.most} fingers at once`);
  return `${moved.toFixed(1)} m, turned ${turned.toFixed(0)} degrees; ${seen.most} fingers at once, no mouse events, scale 1`;
});

await step("a game controller through the browser's gamepad support walks the player", async (lines) => {
  const b = await browser("profile-gamepad", desktop);
  const page = await b.newPage();
  // A pad in the standard layout, its left stick at rest until the check pushes it.
  await page.evaluateOnNewDocument(() => {
    window.velmaroCheckPad = { axes: [0, 0, 0, 0], stamp: 1 };
    const pad = () => ({
      id: "Check pad (STANDARD GAMEPAD)",
      index: 0,
      connected: true,
      mapping: "standard",
      timestamp: window.velmaroCheckPad.stamp,
      axes: window.velmaroCheckPad.axes.slice(),
      buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
    });
    navigator.getGamepads = () => [pad(), null, null, null];
  });
  page.on("console", (message) => lines.push(message.text()));
  page.on("pageerror", (error) => lines.push("page error: " + error.message));
  await page.goto(new URL(`./?${device}&scene=City`, options.url).href, { waitUntil: "load", timeout: seconds(60) });
  await within(seconds(90), "the city", () => waitForStatus(page, ["playing"], seconds(90)));
  await frames(page, 30);
  const before = playerPosition(await dump(page));
  await page.evaluate(() => {
    window.velmaroCheckPad.axes = [0, -1, 0, 0];
    window.velmaroCheckPad.stamp += 1;
  });
  await frames(page, 60);
  const d = await dump(page);
  const after = playerPosition(d);
  const moved = Math.hypot(after[0] - before[0], after[2] - before[2]);
  if (!(moved > 0.5)) throw new Error(`with the pad's stick pushed the player moved ${moved.toFixed(2)} m`);
  return `walked ${moved.toFixed(1)} m`;
});

await step("the page hidden is the game in the background: paused and its store in IndexedDB at once; shown again, it plays on", async (lines) => {
  let b = await browser("profile-hidden", desktop);
  let page = await open(b, `./?${device}&scene=City`, lines);
  await within(seconds(90), "the city", () => waitForStatus(page, ["playing"], seconds(90)));
  await frames(page, 10);
  // A bundle collected in frames run from the check, while the page's own frames are held
  // back: nothing writes it to IndexedDB but going to the background.
  const collected = await page.evaluate(async () => {
    window.requestAnimationFrame = () => 0;
    await new Promise((resolve) => setTimeout(resolve, 200));  // the frame already asked for
    Module.ccall("velmaro_run", "number", ["string"], ["move Player 956 20.5 830\nframes 30"]);
    return JSON.parse(Module.ccall("velmaro_dump", "string")).wallet;
  });
  if (!collected.collected.includes(0)) throw new Error(`the bundle was not collected: ${JSON.stringify(collected)}`);
  const other = await b.newPage();
  await other.bringToFront();
  const hidden = await page.evaluate(
    () =>
      new Promise((resolve) =>
        Module.velmaroWhenPersisted(() =>
          resolve({ visibility: document.visibilityState, dump: JSON.parse(Module.ccall("velmaro_dump", "string")) }),
        ),
      ),
  );
  if (hidden.visibility !== "hidden") throw new Error(`the page is ${hidden.visibility} behind another tab`);
  if (hidden.dump.time_scale !== 0 || !activeObject(hidden.dump, "PauseCanvas"))
    throw new Error(`hidden, the game is not paused (time scale ${hidden.dump.time_scale})`);
  // Ended at once, as a phone ends a page in the background.
  b.process().kill("SIGKILL");
  await sleep(500);
  browsers = browsers.filter((x) => x !== b);
  b = await browser("profile-hidden", desktop);
  page = await open(b, `./?${device}&scene=City`, lines);
  await within(seconds(90), "the city", () => waitForStatus(page, ["playing"], seconds(90)));
  await frames(page, 10);
  const kept = (await dump(page)).wallet;
  if (JSON.stringify(kept.collected) !== JSON.stringify(collected.collected) || kept.balance !== collected.balance)
    throw new Error(`after the page was ended in the background the wallet is ${JSON.stringify(kept)}, not ${JSON.stringify(collected)}`);
  // Hidden and shown again: paused, then playing on.
  const cover = await b.newPage();
  await cover.bringToFront();
  const paused = await dump(page);
  await page.bringToFront();
  await frames(page, 10);
  const shown = await dump(page);
  await frames(page, 30);
  const later = await dump(page);
  if (paused.time_scale !== 0) throw new Error(`hidden again, the time scale is ${paused.time_scale}`);
  if (shown.time_scale !== 1 || activeObject(shown, "PauseCanvas") || !(later.time > shown.time))
    throw new Error(`shown again, the game does not play on (time scale ${shown.time_scale}, time ${shown.time} then ${later.time})`);
  return `balance ${kept.balance} and bundles ${JSON.stringify(kept.collected)} kept; paused while hidden, playing once shown`;
});

await step("the city's frame rate", async (lines) => {
  const page = await open(await browser("profile-fps", desktop), `./?${device}&scene=City`, lines);
  await within(seconds(90), "the city", () => waitForStatus(page, ["playing"], seconds(90)));
  await frames(page, 60);
  const span = Number(options["fps-seconds"]);
  const counted = await page.evaluate(
    (ms) =>
      new Promise((resolve) => {
        let count = 0;
        const started = performance.now();
        const step = (now) => {
          ++count;
          if (now - started < ms) requestAnimationFrame(step);
          else resolve({ count, ms: now - started });
        };
        requestAnimationFrame(step);
      }),
    seconds(span),
  );
  const fps = (counted.count * 1000) / counted.ms;
  const cores = await page.evaluate(() => navigator.hardwareConcurrency);
  await writeFile(join(options.out, "fps.txt"), `${fps.toFixed(1)} ${cores}\n`);
  return `${fps.toFixed(1)} frames per second on ${cores} cores (the machine has ${cpus().length})`;
});

// Lines of the script language run between frames (the page's velmaro_run).
async function run(page, lines) {
  const status = await page.evaluate((text) => Module.ccall("velmaro_run", "number", ["string"], [text]), lines);
  if (status !== 0) throw new Error(`the lines ${JSON.stringify(lines)} failed`);
}

function activeObject(d, name) {
  return d.objects.some((o) => o.name === name && o.active);
}

function sedan(d) {
  const found = d.objects.find((o) => o.name === "Sedan");
  if (!found) throw new Error(`no Sedan in the dump (scene ${d.active_scene})`);
  return found;
}

// The rectangle of the active UI object of this name, in the canvas's pixels (the dump's), and
// the scale from those to the page's.
async function objectRect(page, name) {
  const found = await page.evaluate((wanted) => {
    const d = JSON.parse(Module.ccall("velmaro_dump", "string"));
    const canvas = document.getElementById("canvas");
    const object = d.objects.find((o) => o.name === wanted && o.rect && o.active);
    return object ? { rect: object.rect, scale: canvas.getBoundingClientRect().width / canvas.width } : null;
  }, name);
  if (!found) throw new Error(`no active ${name} with a rectangle in the dump`);
  return found;
}

// Counts what the page gets from fingers: mouse events, which a finger must not make, and
// the most fingers down at once.
function watchPageInput(page) {
  return page.evaluate(() => {
    const seen = (window.velmaroCheckInput = { mouse: 0, most: 0 });
    for (const type of ["mousedown", "mouseup", "click", "dblclick"])
      window.addEventListener(type, () => ++seen.mouse, true);
    for (const type of ["touchstart", "touchmove"])
      window.addEventListener(type, (event) => (seen.most = Math.max(seen.most, event.touches.length)), true);
  });
}

// The centre of the UI object of this name, in page pixels (the dump's rectangles are in the
// canvas's pixels).
async function buttonCentre(page, name) {
  const { rect, scale } = await objectRect(page, name);
  const [left, top, width, height] = rect;
  return { x: (left + width / 2) * scale, y: (top + height / 2) * scale };
}

function onScreenAd(value) {
  if (!value || typeof value !== "object") return null;
  if ("on_screen" in value) return value.on_screen;
  for (const child of Object.values(value)) {
    const hit = onScreenAd(child);
    if (hit) return hit;
  }
  return null;
}

async function adShowing(page) {
  return Boolean(onScreenAd((await dump(page)).ads));
}

// The overlay's close button: at the top right, 96 pixels high at 1080 rows
// (config/ad_overlay.json), two and a half times as wide, a quarter of its height from the edges.
function adClose(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById("canvas");
    const scale = canvas.getBoundingClientRect().width / canvas.width;
    const size = (96 * canvas.height) / 1080;
    const margin = size * 0.25;
    return { x: (canvas.width - margin - size * 1.25) * scale, y: (margin + size / 2) * scale };
  });
}

function playerPosition(d) {
  const player = d.objects.find((o) => o.name === "Player");
  if (!player) throw new Error(`no Player in the dump (scene ${d.active_scene})`);
  return player.position;
}

// What the store keeps: the wallet and every stored value.
function persisted(d) {
  return { wallet: d.wallet, prefs: d.prefs };
}

const failed = results.filter((line) => line.startsWith("FAILED")).length;
console.log(`web-check: ${results.filter((l) => l.startsWith("ok")).length} passed, ${failed} failed`);
process.exit(failed);
