// The page end to end: serves the built site on 127.0.0.1, opens it in Debian's headless
// Chromium as a phone held sideways, waits for the main menu, checks the page's lines, the
// canvas's pixel size and the turn-your-phone notice, reloads and checks that the preferences
// came back from IndexedDB and that a quality chosen in the settings holds, answers the consent
// form (the first tap, which starts the sound) and closes the interstitials by taps on their
// buttons on the way through the menus to a level, leans the device, hides and shows the tab
// for the app-open ad and closes it, pauses the level by the browser's back and turns the phone
// upright and back.
// Screenshots go to OUT_DIR for a person to look at.
//   node page_test.js SITE_DIR OUT_DIR
'use strict';
const fs = require('fs');
const path = require('path');
const { kTimeoutMs, pause, serve, launch, watchConsole, tap } = require('./browser');

const [siteDir, outDir] = process.argv.slice(2);
const phone = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
                isLandscape: true };

function fail(message) {
  throw new Error(message);
}

// `expected`: the one error line the visit must print, or none; `allowed`: error lines it may
// print (the ads' failures offline).
async function visit(page, consoleLines, url, name, expected = null, allowed = null) {
  consoleLines.clear();
  await page.goto(url, { waitUntil: 'load' });
  const first = await consoleLines.waitFor(/^\[page\] first frame \d+ ms/);
  const kept = await consoleLines.waitFor(/^\[page\] preferences: \d+ values/);
  await consoleLines.waitFor(/^\[scene\] Mainmenu$/);
  await page.screenshot({ path: path.join(outDir, name + '.png') });
  const errors = consoleLines.lines.filter((l) => /^\[(error|pageerror)\]/.test(l) &&
                                                  !(allowed && allowed.test(l)));
  const unexpected = errors.filter((l) => !(expected && expected.test(l)));
  if (unexpected.length) fail('errors on the page:\n' + unexpected.join('\n'));
  if (expected && errors.length !== 1) fail(name + ': not one error ' + expected + ':\n' + errors.join('\n'));
  console.log(name + ': ' + first + '; ' + kept);
  return Number(/preferences: (\d+)/.exec(kept)[1]);
}

async function main() {
  fs.mkdirSync(outDir, { recursive: true });
  const { server, port } = await serve(siteDir);
  // The browser's own rule for sound, named so that a change of its default shows here: an
  // audio context runs only after the player's gesture.
  const chromium = await launch(['--autoplay-policy=document-user-activation-required']);
  const browser = chromium.browser;
  try {
    const page = await browser.newPage();
    await page.emulate({ viewport: phone, userAgent: await browser.userAgent() });
    const consoleLines = watchConsole(page);
    const url = 'http://127.0.0.1:' + port + '/';

    const before = await visit(page, consoleLines, url, 'first_visit');
    if (before !== 0) fail('a fresh profile already had ' + before + ' preference values');
    // Sharp: the drawing buffer has the device's pixels; sideways, no turn notice.
    const sizes = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { w: c.width, h: c.height, turn: document.getElementById('turn').hidden };
    });
    if (sizes.w !== phone.width * 3 || sizes.h !== phone.height * 3)
      fail('the canvas is ' + sizes.w + 'x' + sizes.h + ', not at the device pixel ratio');
    if (!sizes.turn) fail('the turn-your-phone notice shows in landscape');
    // Nothing chosen in the settings: the page chooses the quality from its first frames.
    await consoleLines.waitFor(/^\[page\] quality (low|medium|high) for this device$/);

    // The store's writes reach IndexedDB; after a reload they are read back.
    await page.waitForFunction(() => Module.storageCopies > 0 && Module.storageIdle(),
                               { timeout: kTimeoutMs });
    const after = await visit(page, consoleLines, url, 'reload');
    if (after === 0) fail('the preferences did not survive the reload');

    // Offline: the service worker has this build's files; a reload without a network plays.
    await consoleLines.waitFor(/^\[page\] offline play ready$/);
    await page.setOfflineMode(true);
    const offline = await visit(page, consoleLines, url, 'offline', null,
                                /^\[error\] .* failed to load an ad with error : Network error\.$/);
    if (offline !== after) fail('offline the page kept ' + offline + ' values, not ' + after);
    const workerServed = await page.evaluate(() => navigator.serviceWorker.controller !== null);
    if (!workerServed) fail('offline, the page came from no service worker');
    await page.setOfflineMode(false);
    console.log('offline: the reload reached the main menu');

    // A damaged value costs only itself: the others come back, one error line says so.
    await page.evaluate(() => new Promise((resolve, reject) => {
      const file = '/home/web_user/.config/bluelight/preferences.txt';
      const text = FS.readFile(file, { encoding: 'utf8' });
      FS.writeFile(file, text + 'money = 12abc\n');
      FS.syncfs(false, (error) => (error ? reject(error) : resolve()));
    }));
    const damaged = await visit(page, consoleLines, url, 'damaged', /^\[error\] preferences: damaged file .*: line \d+: '12abc' is not a 32-bit integer; kept it as .* and kept the \d+ values it could read$/);
    if (damaged !== after) fail('with a damaged value the page kept ' + damaged + ' values, not ' + after);
    console.log('damaged: the other ' + damaged + ' values kept');

    // The quality the player chose in the settings holds: the page chooses none of its own.
    await page.evaluate(() => new Promise((resolve, reject) => {
      const file = '/home/web_user/.config/bluelight/preferences.txt';
      const text = FS.readFile(file, { encoding: 'utf8' }).split('\n')
                       .filter((l) => l && !/^(money = 12abc|GraphicsQuality =)/.test(l));
      FS.writeFile(file, text.join('\n') + '\nGraphicsQuality = 1\n');
      FS.syncfs(false, (error) => (error ? reject(error) : resolve()));
    }));
    await visit(page, consoleLines, url, 'low_quality');
    await page.waitForFunction(() => Module.viewQuality === 'low', { timeout: kTimeoutMs });
    await pause(2000);
    const chose = consoleLines.lines.find((l) => /^\[page\] quality/.test(l));
    if (chose) fail('with low quality chosen in the settings the page chose its own: ' + chose);
    if ((await page.evaluate(() => Module.viewQuality)) !== 'low')
      fail('the chosen low quality did not hold');
    console.log('low quality: as chosen in the settings');

    // Taps through the menus to the first level, with touch events. In a 16:9 window the UI
    // canvas is exactly 1280 x 720, here half of that in CSS pixels; the taps are at the
    // buttons' centres of the menu_taps and ads_overlay_taps scenarios.
    await page.setViewport({ ...phone, width: 640, height: 360, deviceScaleFactor: 2 });
    // Silent until the player's first gesture, which starts the sound.
    const silent = await page.evaluate(() => Module.soundState());
    if (silent !== 'suspended') fail('before any tap the sound is ' + silent + ', not suspended');
    // The consent form asks at every start and holds until answered.
    await tap(page, 640, 360);  // on the dialog, not a choice: nothing
    await page.waitForFunction(() => Module.soundState() === 'running', { timeout: kTimeoutMs });
    if (consoleLines.lines.some((l) => /Consent form Required/.test(l)))
      fail('the consent form went without a choice');
    await page.screenshot({ path: path.join(outDir, 'consent.png') });
    await tap(page, 810, 480);  // Accept
    await consoleLines.waitFor(/^\[info\] Consent form Required$/);
    await tap(page, 640, 400);  // Play: the garage
    consoleLines.clear();
    await tap(page, 640, 635);  // Select: the modes; an interstitial covers them
    await consoleLines.waitFor(/^\[info\] Intersitial ad opened$/);
    await pause(300);
    await page.screenshot({ path: path.join(outDir, 'interstitial.png') });
    await tap(page, 640, 360);  // Career's place, under the cover: it takes no tap
    if (consoleLines.lines.some((l) => /intersitial ad closed/.test(l)))
      fail('a tap beside the close button closed the interstitial');
    await tap(page, 1220, 60);  // its close button
    await consoleLines.waitFor(/^\[info\] intersitial ad closed$/);
    await tap(page, 640, 360);  // Career: the levels
    consoleLines.clear();
    await tap(page, 200, 360);  // the first level: an interstitial, then the loading screen
    await consoleLines.waitFor(/^\[info\] Intersitial ad opened$/);
    await tap(page, 1220, 60);
    await consoleLines.waitFor(/^\[scene\] Gameplay$/);
    await page.screenshot({ path: path.join(outDir, 'level.png') });
    if ((await page.evaluate(() => Module.soundState())) !== 'running')
      fail('the sound stopped on the way to the level');

    // The device leans (its top raised, as the phone is held sideways): the game hears it.
    await page.evaluate(() => window.dispatchEvent(
        new DeviceOrientationEvent('deviceorientation', { alpha: 10, beta: 20, gamma: 10 })));
    const lean = await consoleLines.waitFor(/^\[page\] the game leans with the device: -?\d+ degrees$/);
    if (/: 0 degrees/.test(lean)) fail('the lean reached the game as none: ' + lean);
    console.log('level: the sound runs since the first tap; ' + lean);

    // A hidden tab is the app going to the background; showing it again is the return, after
    // which the app-open ad comes up, until its close button is tapped.
    await page.evaluate(() => {
      const show = (hidden) => {
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
        Object.defineProperty(document, 'visibilityState',
                              { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
        document.dispatchEvent(new Event('visibilitychange'));
      };
      show(true);
      setTimeout(() => show(false), 300);
    });
    await consoleLines.waitFor(/^\[info\] App open ad full screen content opened\.$/);
    await pause(300);
    await page.screenshot({ path: path.join(outDir, 'app_open.png') });
    await tap(page, 1220, 60);
    await consoleLines.waitFor(/^\[info\] App open ad full screen content closed\.$/);

    // The browser's back in a level pauses it as Escape does, and the page stays: the first
    // back takes the page's own history entry. Paused, there is none (a back there leaves);
    // once the level plays on, the entry is back.
    await page.waitForFunction(() => Module.backGuarded(), { timeout: kTimeoutMs });
    await page.evaluate(() => { window.bluelightStayed = true; });
    consoleLines.clear();
    await page.evaluate(() => history.back());
    await consoleLines.waitFor(/^\[page\] back: paused$/);
    await consoleLines.waitFor(/^\[info\] Intersitial ad opened$/);  // the pause's own
    if (!(await page.evaluate(() => window.bluelightStayed === true)))
      fail('the first back left the page');
    if (await page.evaluate(() => Module.backGuarded()))
      fail('paused, the page still holds the back');
    await tap(page, 1220, 60);
    await consoleLines.waitFor(/^\[info\] intersitial ad closed$/);
    await page.screenshot({ path: path.join(outDir, 'back_paused.png') });
    await page.keyboard.press('Escape');  // the pause panel's resume
    await page.keyboard.press('ArrowUp');  // and on: a gesture of the player's
    await page.waitForFunction(() => Module.backGuarded(), { timeout: kTimeoutMs });
    console.log('back: the level paused, the page stayed, and holds the back again');

    // Held upright mid-level, the page asks to turn the phone and the game pauses as for a
    // hidden tab: no frame runs behind the notice. Turned back, it goes on.
    const landscape = page.viewport();
    consoleLines.clear();
    await page.setViewport({ ...phone, width: phone.height, height: phone.width,
                             isLandscape: false });
    await page.waitForFunction(() => !document.getElementById('turn').hidden,
                               { timeout: kTimeoutMs });
    await consoleLines.waitFor(/^\[page\] paused$/);
    await page.screenshot({ path: path.join(outDir, 'upright.png') });
    const stepped = await page.evaluate(() => Module.steppedFrames);
    await pause(1000);
    if ((await page.evaluate(() => Module.steppedFrames)) !== stepped)
      fail('upright mid-level the game went on behind the notice');
    await page.setViewport(landscape);
    await consoleLines.waitFor(/^\[page\] resumed$/);
    await page.waitForFunction((n) => Module.steppedFrames > n + 10, { timeout: kTimeoutMs },
                               stepped);
    console.log('upright: paused, and resumed when turned back');
    console.log('page test passed');
  } finally {
    await chromium.close();
    server.kill();
  }
}

// The page where something it needs is missing: its message over everything, in words, and a
// tap where the consent form's Accept would be reaches no form nobody can see.
const kProblems = [
  { name: 'no_indexeddb', args: [],
    before: () => Object.defineProperty(window, 'indexedDB', { value: undefined }),
    title: 'Progress will not be kept', plays: true },
  { name: 'site_data_blocked', args: [],
    before: () => {
      IDBFactory.prototype.open = () => {
        throw new DOMException('Access to IndexedDB is denied', 'SecurityError');
      };
    },
    title: 'Progress will not be kept', plays: true },
  { name: 'no_webgl2', args: ['--disable-webgl2'], title: 'This browser cannot draw the game' },
  { name: 'no_webassembly', args: [], before: () => { delete window.WebAssembly; },
    title: 'This browser cannot run the game' },
];

async function problem(siteUrl, c) {
  const chromium = await launch(c.args);
  try {
    const page = await chromium.browser.newPage();
    await page.emulate({ viewport: { ...phone, width: 640, height: 360, deviceScaleFactor: 2 },
                         userAgent: await chromium.browser.userAgent() });
    if (c.before) await page.evaluateOnNewDocument(c.before);
    const lines = watchConsole(page);
    await page.goto(siteUrl, { waitUntil: 'load' });
    await lines.waitFor(new RegExp('^\\[page\\] message: ' + c.title + '$'));
    const shown = await page.evaluate(() => {
      const box = document.getElementById('problem');
      return { hidden: box.hidden, text: box.innerText };
    });
    if (shown.hidden) fail(c.name + ': the message is not shown');
    if (c.plays) await lines.waitFor(/^\[scene\] Mainmenu$/);
    await pause(500);
    await page.screenshot({ path: path.join(outDir, c.name + '.png') });
    await tap(page, 810, 480);  // where the consent form's Accept is
    if (lines.lines.some((l) => /Consent form Required/.test(l)))
      fail(c.name + ': a tap on the message answered the consent form beneath it');
    if (c.plays) {
      // The game plays on without saving, and its menu says so.
      const button = await page.$('#problem-go');
      await button.tap();
      await page.waitForFunction(() => document.getElementById('problem').hidden,
                                 { timeout: kTimeoutMs });
      await pause(600);
      if (lines.lines.some((l) => /Consent form Required/.test(l)))
        fail(c.name + ': the tap on Play without saving reached the consent form');
      if (await page.evaluate(() => document.getElementById('nosave').hidden))
        fail(c.name + ': the menu does not say that progress will not be kept');
      await tap(page, 810, 480);  // now the player can see the form: Accept
      await lines.waitFor(/^\[info\] Consent form Required$/);
      await page.screenshot({ path: path.join(outDir, c.name + '_menu.png') });
    }
    const errors = lines.lines.filter((l) => /^\[pageerror\]/.test(l));
    if (errors.length) fail(c.name + ': errors on the page:\n' + errors.join('\n'));
    console.log(c.name + ': "' + c.title + '"' + (c.plays ? ', and the game plays' : ''));
  } finally {
    await chromium.close();
  }
}

async function problems() {
  const { server, port } = await serve(siteDir);
  try {
    for (const c of kProblems) await problem('http://127.0.0.1:' + port + '/', c);
  } finally {
    server.kill();
  }
}

main().then(problems).then(() => console.log('page test: every case passed')).catch((error) => {
  console.error('page test failed: ' + error.message);
  process.exit(1);
});
