// Plays the browser build (build/web) in Debian's chromium, headless, served from 127.0.0.1 by a
// plain static server: at a phone's size by touch (the tutorial, a purchase, the settings in
// storage, a reload that keeps the progress, a pinch), at a desktop size by mouse (the
// tutorial, the wheel, Escape), with a damaged save in storage, with storage that refuses
// writes, with a commit cut off half-way, and without WebAssembly or WebGL. Writes screenshots
// and the figures to build/web-test/.
// Exits 1 on any failure.
//   node tests/web/browser-test.mjs [--only NAME]
import {createServer} from 'node:http';
import {readFile, mkdir, writeFile, stat} from 'node:fs/promises';
import {existsSync} from 'node:fs';
import {gzipSync} from 'node:zlib';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import puppeteer from 'puppeteer-core';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const site = path.join(root, 'build/web');
const out = path.join(root, 'build/web-test');
const only = process.argv.includes('--only') ? process.argv[process.argv.indexOf('--only') + 1] : null;

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.json': 'application/json', '.webmanifest': 'application/manifest+json',
  '.svg': 'image/svg+xml', '.png': 'image/png', '.data': 'application/octet-stream',
};

// --- The static host: files as they are, no special headers ---------------------------------

function serve() {
  const server = createServer(async (request, response) => {
    let name = decodeURIComponent(new URL(request.url, 'http://host').pathname);
    if (name.endsWith('/')) {
      name += 'index.html';
    }
    const file = path.join(site, path.normalize(name));
    if (!file.startsWith(site + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      response.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                               'Content-Length': body.length});
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// --- Checks ----------------------------------------------------------------------------------

const failures = [];
let passed = 0;
function check(condition, what) {
  if (condition) {
    passed++;
    console.log(`  ok: ${what}`);
  } else {
    failures.push(what);
    console.log(`  FAILED: ${what}`);
  }
  return condition;
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function until(what, test, timeoutMs = 30000, stepMs = 100) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await test();
    if (value) {
      return value;
    }
    if (Date.now() > end) {
      throw new Error(`timed out waiting for ${what}`);
    }
    await sleep(stepMs);
  }
}

let lastLog = [];  // the console of the page opened last, shown when a run fails

// Whether `test` comes true within the time.
async function within(timeoutMs, test) {
  try {
    await until('', test, timeoutMs);
    return true;
  } catch {
    return false;
  }
}

// --- The page's side ---------------------------------------------------------------------------

// Opens the game in a fresh browser context (its own storage) and records its console.
async function open(browser, base, viewport, setup, context) {
  context = context || await browser.createBrowserContext();
  const page = await context.newPage();
  const log = lastLog = [];
  page.on('console', (message) => log.push({type: message.type(), text: message.text()}));
  page.on('pageerror', (error) => log.push({type: 'pageerror', text: String(error)}));
  await page.setViewport(viewport);
  if (setup) {
    await page.evaluateOnNewDocument(setup);
  }
  const started = Date.now();
  await page.goto(base + '/', {waitUntil: 'load'});
  await waitForHotel(page);
  return {context, page, log, startedMs: Date.now() - started};
}

async function waitForHotel(page) {
  await page.waitForFunction(() => window.hotelTiming && window.hotelTiming.hotelFrame > 0,
                             {timeout: 60000, polling: 100});
}

const state = (page) => page.evaluate(() => JSON.parse(Module.ccall('HotelState', 'string')));
const record = async (page) => (await state(page)).player;

// Where the player sees the object, in the page's CSS pixels; null when it is not shown.
async function pointOf(page, name) {
  return page.evaluate((objectName) => {
    const answer = JSON.parse(Module.ccall('HotelObjectPoint', 'string', ['string'], [objectName]));
    if (answer.x === undefined) {
      return null;
    }
    const box = Module.canvas.getBoundingClientRect();
    const x = box.left + answer.x * box.width / answer.width;
    const y = box.top + answer.y * box.height / answer.height;
    return x >= box.left && x <= box.right && y >= box.top && y <= box.bottom ? {x, y} : null;
  }, name);
}

const cameraSize = (page) => page.evaluate(() => Module.ccall('HotelCameraSize', 'number'));

async function storageRecords(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const request = indexedDB.open('hotel', 1);
    request.onupgradeneeded = () => request.result.createObjectStore('files');
    request.onerror = () => reject(String(request.error));
    request.onsuccess = () => {
      const db = request.result;
      const all = {};
      const cursor = db.transaction('files').objectStore('files').openCursor();
      cursor.onsuccess = () => {
        if (!cursor.result) {
          db.close();
          resolve(all);
          return;
        }
        all[cursor.result.key] = new TextDecoder().decode(cursor.result.value);
        cursor.result.continue();
      };
      cursor.onerror = () => reject(String(cursor.error));
    };
  }));
}

async function putRecord(page, key, text) {
  await page.evaluate((recordKey, recordText) => new Promise((resolve, reject) => {
    const request = indexedDB.open('hotel', 1);
    request.onupgradeneeded = () => request.result.createObjectStore('files');
    request.onerror = () => reject(String(request.error));
    request.onsuccess = () => {
      const db = request.result;
      const transaction = db.transaction('files', 'readwrite');
      transaction.objectStore('files').put(new TextEncoder().encode(recordText), recordKey);
      transaction.oncomplete = () => {
        db.close();
        resolve();
      };
      transaction.onerror = () => reject(String(transaction.error));
    };
  }), key, text);
}

// Waits until storage has taken every change the game made.
async function settled(page) {
  await until('storage to settle', () => page.evaluate(
      () => !Module.hotelStorage.busy() && Module.hotelStorage.stats.commits > 0));
}

const saveKey = (records) => Object.keys(records).find((key) => key.endsWith('/save.json'));

// Plays the first-run tutorial as a player does: taps the circle, then the framed button,
// whatever the tutorial marks next, until it is passed.
async function playTutorial(page, tap) {
  let taps = 0;
  await until('the tutorial to be passed', async () => {
    if ((await record(page)).TutorialPassed) {
      return true;
    }
    const target = (await pointOf(page, 'Highlight Rectangle')) || (await pointOf(page, 'Highlight Circle'));
    if (target) {
      await tap(target);
      taps++;
      await sleep(900);  // the panel's and the highlight's animations
    }
    return false;
  }, 90000, 250);
  return taps;
}

function itemLevels(dump) {
  const levels = {};
  for (const area of (dump.hotel && dump.hotel.areas) || []) {
    for (const item of area.items || []) {
      levels[area.name + '/' + item.name] = item.level;
    }
  }
  return levels;
}

function errorsIn(log) {
  return log.filter((line) => line.type === 'error' || line.type === 'pageerror' ||
                              /^\[error\]/.test(line.text));
}

// --- Scenarios -------------------------------------------------------------------------------

const phone = {width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true};
const desktop = {width: 1280, height: 800, deviceScaleFactor: 1, isMobile: false, hasTouch: false};
const figures = {};

async function phoneRun(browser, base) {
  console.log('phone: 412 x 915 at 2.625, touch');
  // The browser's own profile, fresh for this run: an incognito one cannot install pages.
  const watchLoading = () => {
    window.loadingTexts = [];
    document.addEventListener('DOMContentLoaded', () => {
      const message = document.getElementById('message');
      new MutationObserver(() => window.loadingTexts.push(message.textContent))
          .observe(message, {childList: true, characterData: true, subtree: true});
    });
  };
  const {page, log} = await open(browser, base, phone, watchLoading, browser.defaultBrowserContext());
  const texts = await page.evaluate(() => window.loadingTexts);
  const total = (figures.downloadBytes.wasm + figures.downloadBytes.data) / 1048576;
  check(texts.some((text) => text === `Loading… ${total.toFixed(1)} of ${total.toFixed(1)} MB`) &&
        texts.some((text) => /^Loading… \d+\.\d of /.test(text) && !text.startsWith(`Loading… ${total.toFixed(1)}`)),
        `the loading bar counts the bytes fetched (${texts.length} steps, up to "${texts.filter((t) => t.startsWith('Loading')).pop()}")`);
  const timing = await page.evaluate(() => window.hotelTiming);
  figures.navigationToSplashMs = Math.round(timing.firstFrame);
  figures.navigationToHotelMs = Math.round(timing.hotelFrame);
  const canvas = await page.evaluate(() => ({w: Module.canvas.width, h: Module.canvas.height,
                                             cw: Module.canvas.clientWidth, ch: Module.canvas.clientHeight}));
  check(canvas.cw === 412 && canvas.ch === 915, `the canvas fills the screen (${canvas.cw} x ${canvas.ch} CSS pixels)`);
  check(canvas.w === Math.floor(412 * 2.625) && canvas.h === Math.floor(915 * 2.625),
        `the canvas has the device's pixels (${canvas.w} x ${canvas.h})`);
  check(await page.evaluate(() => document.getElementById('loading').classList.contains('hidden')),
        'the loading bar is gone once the game draws');
  const scroll = await page.evaluate(() => [document.documentElement.scrollHeight, window.innerHeight]);
  check(scroll[0] <= scroll[1], 'the page has nothing to scroll');

  const fresh = await record(page);
  check(fresh.Money === 60 && !fresh.TutorialPassed, 'a first run starts fresh, in the tutorial');
  const tap = (point) => page.touchscreen.tap(point.x, point.y);
  const taps = await playTutorial(page, tap);
  check((await record(page)).TutorialPassed, `the tutorial is played by ${taps} touches`);

  // Something more: an area's panel, its upgrade button, then its close button.
  await until('the panel to close after the tutorial', async () => !(await pointOf(page, 'Upgrade Button')), 15000);
  // An open area on the screen whose first item the money pays for (guests pay as they go).
  let before;
  const area = await until('an area on the screen with an item the money pays for', async () => {
    before = await state(page);
    for (const candidate of before.hotel.areas.filter((a) => !a.locked && a.items.length)) {
      const price = candidate.items[0].nextPrice;
      const point = price > 0 && price <= before.player.Money && await pointOf(page, candidate.name);
      if (point) {
        return {name: candidate.name, point};
      }
    }
    return null;
  }, 90000, 500);
  await until(`${area.name} to open its panel`, async () => {
    if (await pointOf(page, 'Upgrade Button')) {
      return true;
    }
    await tap(area.point);
    await sleep(1200);
    return false;
  }, 20000, 100);
  await sleep(700);
  await tap(await pointOf(page, 'Upgrade Button'));
  await sleep(700);
  const bought = await state(page);
  const levelsBefore = itemLevels(before);
  const levelsAfter = itemLevels(bought);
  const raised = Object.keys(levelsAfter).filter((key) => levelsAfter[key] > (levelsBefore[key] ?? 0));
  check(raised.length === 1 && bought.player.Money < before.player.Money,
        `a purchase in ${area.name} raises ${raised.join(', ')} (${before.player.Money} coins before, ${bought.player.Money} after)`);
  await until('the close button', () => pointOf(page, 'Upgrade Close'), 10000);
  await tap(await pointOf(page, 'Upgrade Close'));
  await until('the panel to close', async () => !(await pointOf(page, 'Upgrade Button')), 10000);
  await settled(page);

  // The frames at phone size, the memory, the storage's times.
  await page.evaluate(() => Module.ccall('HotelFrameTimes', 'string'));
  const intervals = await page.evaluate(() => new Promise((resolve) => {
    const times = [];
    let last = 0;
    function step(now) {
      if (last) {
        times.push(now - last);
      }
      last = now;
      if (times.length < 300) {
        requestAnimationFrame(step);
      } else {
        resolve(times);
      }
    }
    requestAnimationFrame(step);
  }));
  const work = JSON.parse(await page.evaluate(() => Module.ccall('HotelFrameTimes', 'string')));
  const percentile = (values, p) => {
    const sorted = [...values].sort((a, b) => a - b);
    return Math.round(sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * p))] * 100) / 100;
  };
  figures.phoneFrameIntervalMs = {median: percentile(intervals, 0.5), p90: percentile(intervals, 0.9),
                                  max: percentile(intervals, 1)};
  figures.phoneFrameWorkMs = {median: percentile(work, 0.5), p90: percentile(work, 0.9),
                              max: percentile(work, 1)};
  figures.wasmMemoryPeakMiB = await page.evaluate(() => Math.round(wasmMemory.buffer.byteLength / 1048576));
  const storage = await page.evaluate(() => Module.hotelStorage.stats);
  figures.saveToStorageMs = {commits: storage.commits, median: percentile(storage.commitMs, 0.5),
                             max: percentile(storage.commitMs, 1)};
  figures.saveHoldsThePageMs = {median: percentile(storage.callMs, 0.5), max: percentile(storage.callMs, 1)};

  await mkdir(out, {recursive: true});
  await page.screenshot({path: path.join(out, 'phone.png')});
  // Half size, for the gallery (docs/images/gallery-web-phone.png).
  await page.screenshot({path: path.join(out, 'phone-half.png'),
                         clip: {x: 0, y: 0, width: phone.width, height: phone.height, scale: 0.5}});

  // A pinch with two fingers zooms the map.
  const zoomBefore = await cameraSize(page);
  const session = await page.createCDPSession();
  const centre = {x: 206, y: 520};
  const fingers = (spread) => [{x: centre.x - spread, y: centre.y, id: 1}, {x: centre.x + spread, y: centre.y, id: 2}];
  await session.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: fingers(40)});
  for (let spread = 45; spread <= 140; spread += 5) {
    await session.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: fingers(spread)});
    await sleep(16);
  }
  const zoomDuring = await cameraSize(page);
  await session.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  check(zoomDuring < zoomBefore * 0.9, `a pinch zooms in (camera size ${zoomBefore.toFixed(2)} to ${zoomDuring.toFixed(2)})`);


  // Hidden (another app in front) the game saves what it has: storage holds the money of now.
  const other = await browser.newPage();
  await other.bringToFront();
  check(await page.evaluate(() => document.visibilityState) === 'hidden', 'another page in front hides the game');
  await settled(page);
  const hiddenMoney = (await record(page)).Money;
  const stored = JSON.parse((await storageRecords(page))[saveKey(await storageRecords(page))]);
  check(stored.Money === hiddenMoney, `hidden, the game has saved (${stored.Money} coins stored, ${hiddenMoney} in play)`);
  await other.close();
  await page.bringToFront();

  // The HUD's gear opens the settings; turning the music off writes the settings file beside
  // the record into the browser's storage at once, and the close control closes the panel.
  const gear = await pointOf(page, 'Settings Button');
  check(gear !== null, 'the HUD shows the settings gear');
  if (gear) {
    await tap(gear);
    const music = await until('the settings panel', () => pointOf(page, 'Music Toggle'), 5000);
    await sleep(500);  // the panel's fade-in
    await tap(music);
    await settled(page);
    const records = await storageRecords(page);
    const settingsKey = Object.keys(records).find((key) => key.endsWith('/settings.json'));
    const settings = settingsKey ? JSON.parse(records[settingsKey]) : null;
    check(settings !== null && settings.Music === false && settings.SoundEffects === true,
          `the settings land in the browser's storage (${settingsKey ? records[settingsKey].replace(/\s+/g, ' ') : 'none'})`);
    await tap(await pointOf(page, 'Settings Close'));
    check(await within(5000, async () => !(await pointOf(page, 'Music Toggle'))),
          'the settings panel closes');
  }

  // A reload finds the progress: the purchase, and the money earned since the last save, which
  // the page saves as it is left.
  const left = await state(page);
  await page.reload({waitUntil: 'load'});
  await waitForHotel(page);
  const again = await state(page);
  check(again.player.Money >= left.player.Money && again.player.Level === left.player.Level &&
        again.player.TutorialPassed,
        `after a reload the money (${left.player.Money} when left, ${again.player.Money} found) and the level (${again.player.Level}) are kept`);
  // The hotel takes its items' levels from the record in its first frames.
  const sameLevels = async () => JSON.stringify(itemLevels(await state(page))) === JSON.stringify(itemLevels(left));
  const levelsKept = await within(5000, sameLevels);
  check(levelsKept, 'after a reload every item has its level' + (levelsKept ? '' :
        ` (${JSON.stringify(itemLevels(left))} when left, ${JSON.stringify(itemLevels(await state(page)))} found)`));
  check(errorsIn(log).length === 0, 'the console shows no error' +
        (errorsIn(log).length ? ': ' + errorsIn(log).map((l) => l.text).join(' | ') : ''));

  // Installable: a manifest with the icon, a service worker that starts it offline.
  const installErrors = await session.send('Page.getInstallabilityErrors');
  check(installErrors.installabilityErrors.length === 0,
        'the page is installable' + (installErrors.installabilityErrors.length ? ': ' + JSON.stringify(installErrors.installabilityErrors) : ''));
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.reload({waitUntil: 'load'});  // now under the worker's control
  await waitForHotel(page);
  await page.setOfflineMode(true);
  await page.reload({waitUntil: 'load'});
  await waitForHotel(page);
  check((await record(page)).TutorialPassed, 'without a network the page starts from its worker\'s files');
  await page.setOfflineMode(false);
  await page.close();
}

async function desktopRun(browser, base) {
  console.log('desktop: 1280 x 800, mouse');
  const {context, page, log} = await open(browser, base, desktop);
  const click = (point) => page.mouse.click(point.x, point.y, {delay: 50});
  const taps = await playTutorial(page, click);
  check((await record(page)).TutorialPassed, `the tutorial is played by ${taps} clicks`);
  await until('the panel to close after the tutorial', async () => !(await pointOf(page, 'Upgrade Button')), 15000);

  const zoomBefore = await cameraSize(page);
  await page.mouse.move(640, 450);
  for (let i = 0; i < 4; i++) {
    await page.mouse.wheel({deltaY: -120});
    await sleep(30);
  }
  await sleep(100);
  const zoomAfter = await cameraSize(page);
  check(zoomAfter < zoomBefore * 0.97, `the wheel zooms in (camera size ${zoomBefore.toFixed(2)} to ${zoomAfter.toFixed(2)})`);
  await sleep(1500);

  await until('Room 1 to open its panel', async () => {
    if (await pointOf(page, 'Upgrade Button')) {
      return true;
    }
    await click(await pointOf(page, 'Room 1'));
    await sleep(1200);
    return false;
  }, 20000, 100);
  await page.keyboard.press('Escape');
  check(await within(5000, async () => !(await pointOf(page, 'Upgrade Button'))), 'Escape closes the panel');
  check(errorsIn(log).length === 0, 'the console shows no error' +
        (errorsIn(log).length ? ': ' + errorsIn(log).map((l) => l.text).join(' | ') : ''));
  await context.close();
}

async function damagedSaveRun(browser, base) {
  console.log('a damaged save in storage');
  const {context, page} = await open(browser, base, phone);
  await settled(page);
  const key = saveKey(await storageRecords(page));
  check(Boolean(key), `the first run wrote its save (${key})`);
  // Written from another page of the site, so the game cannot save over it on leaving.
  await page.goto(base + '/files.json');
  const damaged = '{"Version": "1.3", "Level": 0, "Mon';
  await putRecord(page, key, damaged);
  const log = [];
  page.on('console', (message) => log.push({type: message.type(), text: message.text()}));
  await page.goto(base + '/', {waitUntil: 'load'});
  await waitForHotel(page);
  await settled(page);
  const fresh = await record(page);
  check(fresh.Money === 60 && !fresh.TutorialPassed && fresh.Level === 0, 'the game starts fresh, as the desktop one does');
  const records = await storageRecords(page);
  const copies = Object.keys(records).filter((name) => name.startsWith(key + '.broken-'));
  check(copies.length === 1 && records[copies[0]] === damaged, `the damaged save is kept aside (${copies[0]})`);
  check(JSON.parse(records[key]).Money === 60, 'a fresh save takes its place');
  check(log.some((line) => line.text.includes(key)), 'the log names the damaged file');
  await context.close();
}

async function refusedStorageRun(browser, base) {
  console.log('storage that refuses writes');
  const refuse = () => {
    IDBObjectStore.prototype.put = function () {
      throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    };
  };
  const {context, page, log} = await open(browser, base, phone, refuse);
  const framesBefore = (await state(page)).frame;
  const circle = await until('the tutorial\'s circle', () => pointOf(page, 'Highlight Circle'), 30000);
  await page.touchscreen.tap(circle.x, circle.y);
  await until('the panel of the marked room', () => pointOf(page, 'Highlight Rectangle'), 15000);
  const after = await state(page);
  check(after.frame > framesBefore, 'the game plays on');
  const said = log.filter((line) => line.text.includes('progress will not be kept'));
  check(said.length === 1, `the log says once that progress will not be kept (${said.length} times)`);
  check(errorsIn(log).length === 0, 'the console shows no error');
  await context.close();
}

async function interruptedCommitRun(browser, base) {
  console.log('a commit cut off half-way');
  const {context, page} = await open(browser, base, phone);
  await settled(page);
  const key = saveKey(await storageRecords(page));
  const previous = (await storageRecords(page))[key];
  // The next commit clears the store, then fails on writing the file: the whole commit goes.
  await page.evaluate(() => {
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function (...args) {
      IDBObjectStore.prototype.put = put;
      throw new DOMException('The disk went away.', 'UnknownError');
    };
  });
  await page.evaluate(() => Module.ccall('HotelBackground', null, ['number'], [1]));
  await until('the commit to end', () => page.evaluate(() => !Module.hotelStorage.busy()));
  check((await storageRecords(page))[key] === previous, 'storage still holds the previous save whole');
  await page.goto(base + '/files.json');  // leave without a save of the page's own
  await page.goto(base + '/', {waitUntil: 'load'});
  await waitForHotel(page);
  const records = await storageRecords(page);
  check(!Object.keys(records).some((name) => name.includes('.broken-')), 'and it loads as it is');
  await context.close();
}

// A browser without WebAssembly, or without WebGL, gets a plain message instead of the game.
async function plainMessageRun(browser, base) {
  console.log('a browser that cannot run the game');
  const cases = [
    ['no WebAssembly', () => { delete window.WebAssembly; }, /no WebAssembly/],
    ['no WebGL', () => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return /webgl/.test(kind) ? null : getContext.call(this, kind, ...rest);
      };
    }, /WebGL is off or missing/],
  ];
  for (const [name, setup, expected] of cases) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.evaluateOnNewDocument(setup);
    await page.goto(base + '/', {waitUntil: 'load'});
    const shown = await page.evaluate(() => {
      const loading = document.getElementById('loading');
      return {text: document.getElementById('message').textContent,
              visible: !loading.classList.contains('hidden') && loading.offsetHeight > 0};
    });
    check(shown.visible && expected.test(shown.text), `${name}: the page says "${shown.text}"`);
    await context.close();
  }
}

async function sizes() {
  const list = JSON.parse(await readFile(path.join(site, 'files.json'), 'utf8'));
  let raw = 0;
  let compressed = 0;
  for (const name of ['index.html', 'main.js', 'hotel.js', 'hotel.wasm', 'hotel.data']) {
    const body = await readFile(path.join(site, name));
    raw += body.length;
    compressed += gzipSync(body, {level: 9}).length;
  }
  figures.downloadBytes = {raw, gzip: compressed, wasm: list.files['hotel.wasm'], data: list.files['hotel.data']};
}

// --- Run -------------------------------------------------------------------------------------

const chromium = ['/usr/bin/chromium', '/usr/bin/chromium-browser'].find((file) => existsSync(file));
if (!chromium) {
  console.error('browser test: no chromium (tools/setup.sh chromium)');
  process.exit(1);
}
if (!existsSync(path.join(site, 'index.html'))) {
  console.error('browser test: no build/web (tools/web.sh)');
  process.exit(1);
}
const server = await serve();
const base = `http://127.0.0.1:${server.address().port}`;
const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: 'new',
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
         '--ignore-gpu-blocklist', '--autoplay-policy=user-gesture-required'],
});
const runs = {phone: phoneRun, desktop: desktopRun, damaged: damagedSaveRun,
              refused: refusedStorageRun, interrupted: interruptedCommitRun, plain: plainMessageRun};
try {
  await sizes();
  for (const [name, run] of Object.entries(runs)) {
    if (only && only !== name) {
      continue;
    }
    try {
      await run(browser, base);
    } catch (error) {
      check(false, `${name}: ${error.message}`);
      console.log(lastLog.map((line) => `    console.${line.type}: ${line.text}`).join('\n'));
    }
  }
} finally {
  await browser.close();
  server.close();
}
await mkdir(out, {recursive: true});
await writeFile(path.join(out, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
console.log('figures: ' + JSON.stringify(figures));
console.log(`browser: ${passed} passed, ${failures.length} failed`);
process.exit(failures.length ? 1 : 0);
