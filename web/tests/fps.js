// The page's frame rate in headless Chromium's software WebGL, from a cold profile: in the
// main menu, and in a level driven with the engine on (level 4, the hills, unless told). Each
// figure is the page's own "[page] fps N, work M ms" line (page.js: Module.measureFps).
// The taps find the buttons at their places on the 1280 x 720 canvas: the viewport is 16:9.
//   node fps.js SITE_DIR [LEVEL] [WIDTHxHEIGHTxSCALE]      e.g. 4 1280x720x1
'use strict';
const { pause, serve, launch, watchConsole, tap } = require('./browser');

const [siteDir, levelArg = '4', sizeArg = '1280x720x1'] = process.argv.slice(2);
const level = Number(levelArg);
const [width, height, scale] = sizeArg.split('x').map(Number);
const kMeasureMs = 5000;

async function measure(page, what) {
  const { fps, workMs } = await page.evaluate((ms) => Module.measureFps(ms), kMeasureMs);
  console.log(what + ': ' + fps.toFixed(1) + ' frames a second, ' + workMs.toFixed(1) +
              ' ms of work a frame');
}

async function main() {
  if (!(level >= 0 && level <= 4) || !(width > 0 && height > 0 && scale > 0) ||
      Math.abs(width * 9 - height * 16) > 16)
    throw new Error('usage: fps.js SITE_DIR [LEVEL 0-4] [WIDTHxHEIGHTxSCALE, 16:9]');
  const { server, port } = await serve(siteDir);
  const chromium = await launch();
  try {
    const page = await chromium.browser.newPage();
    await page.setViewport({ width, height, deviceScaleFactor: scale, hasTouch: true,
                             isMobile: true, isLandscape: true });
    const lines = watchConsole(page);
    const url = 'http://127.0.0.1:' + port + '/';
    console.log('viewport ' + width + 'x' + height + ' at ' + scale + ' device pixels a pixel');
    await page.goto(url, { waitUntil: 'load' });
    await lines.waitFor(/^\[scene\] Mainmenu$/);
    await tap(page, 810, 480);  // the consent form's Consent
    await lines.waitFor(/^\[info\] Consent form Required$/);
    await measure(page, 'main menu');

    // The level is reached as a player would, with every level open: the preferences go to
    // IndexedDB and are read back at the reload.
    await page.evaluate((current) => new Promise((resolve, reject) => {
      FS.writeFile('/home/web_user/.config/bluelight/preferences.txt',
                   'CurrentLevelGameplay = ' + current + '\nGamePlayFirstTime = 1\n' +
                   'UnlockLevelGamePLay = 4\n');
      FS.syncfs(false, (error) => (error ? reject(error) : resolve()));
    }), level);
    lines.clear();
    await page.goto(url, { waitUntil: 'load' });
    await lines.waitFor(/^\[scene\] Mainmenu$/);
    await tap(page, 810, 480);
    await lines.waitFor(/^\[info\] Consent form Required$/);
    await tap(page, 640, 400);  // Play: the garage
    lines.clear();
    await tap(page, 640, 635);  // Select: the modes, under an interstitial
    await lines.waitFor(/^\[info\] Intersitial ad opened$/);
    await tap(page, 1220, 60);
    await lines.waitFor(/^\[info\] intersitial ad closed$/);
    await tap(page, 640, 360);  // Career: the levels
    lines.clear();
    await tap(page, 200 + 220 * level, 360);
    await lines.waitFor(/^\[info\] Intersitial ad opened$/);
    await tap(page, 1220, 60);
    lines.clear();
    await lines.waitFor(/^\[scene\] Gameplay$/);
    await pause(1000);
    await tap(page, 1145, 640);  // Skip the opening, which shows an interstitial
    await lines.waitFor(/^\[info\] Intersitial ad opened$/);
    await tap(page, 1220, 60);
    await pause(2000);
    await tap(page, 640, 625);  // the engine
    await page.keyboard.down('ArrowUp');
    await pause(1000);
    await measure(page, 'level ' + level + ' driving');
    await page.screenshot({ path: require('path').join(require('os').tmpdir(),
                                                       'bluelight-fps-level.png') });
    await page.keyboard.up('ArrowUp');
    const errors = lines.lines.filter((l) => /^\[(error|pageerror)\]/.test(l));
    if (errors.length) throw new Error('errors on the page:\n' + errors.join('\n'));
  } finally {
    await chromium.close();
    server.kill();
  }
}

main().catch((error) => {
  console.error('fps: ' + error.message);
  process.exit(1);
});
