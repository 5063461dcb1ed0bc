// The page end to end: serves the built site on 127.0.0.1, opens it in Debian's headless
// Chromium as a phone held sideways, waits for the main menu, checks the page's lines, the
// canvas's pixel size and the turn-your-phone notice, reloads and checks that the preferences
// came back from IndexedDB, answers the consent form (the first tap, which starts the sound)
// and closes the interstitials by taps on their buttons on the way through the menus to a
// level, leans the device, hides and shows the tab for the app-open ad and closes it.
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

async function visit(page, consoleLines, url, name) {
  consoleLines.clear();
  await page.goto(url, { waitUntil: 'load' });
  const first = await consoleLines.waitFor(/^\[page\] first frame \d+ ms/);
  const kept = await consoleLines.waitFor(/^\[page\] preferences: \d+ values/);
  await consoleLines.waitFor(/^\[scene\] Mainmenu$/);
  await page.screenshot({ path: path.join(outDir, name + '.png') });
  const errors = consoleLines.lines.filter((l) => /^\[(error|pageerror)\]/.test(l));
  if (errors.length) fail('errors on the page:\n' + errors.join('\n'));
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

    // The store's writes reach IndexedDB; after a reload they are read back.
    await page.waitForFunction(() => Module.storageCopies > 0 && Module.storageIdle(),
                               { timeout: kTimeoutMs });
    const after = await visit(page, consoleLines, url, 'reload');
    if (after === 0) fail('the preferences did not survive the reload');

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

    // Held upright, the page asks to turn the phone.
    await page.setViewport({ ...phone, width: phone.height, height: phone.width,
                             isLandscape: false });
    await page.waitForFunction(() => !document.getElementById('turn').hidden,
                               { timeout: kTimeoutMs });
    await page.screenshot({ path: path.join(outDir, 'upright.png') });
    console.log('page test passed');
  } finally {
    await chromium.close();
    server.kill();
  }
}

main().catch((error) => {
  console.error('page test failed: ' + error.message);
  process.exit(1);
});
