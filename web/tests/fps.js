// The page's frame rate in headless Chromium's software WebGL, from a cold profile: in the
// main menu, and in a level driven with the engine on (level 4, the hills, unless told), each
// measured in a viewport of WIDTH x HEIGHT CSS pixels at SCALE device pixels a pixel (a phone
// held sideways: 844x390x3). Each figure is the page's own "[page] fps N, work M ms" line
// (page.js: Module.measureFps), taken RUNS times; the median is printed last. Each visit starts
// at the measured size, where the page chooses its quality for the device as a phone's would;
// the way to the level is tapped in a 16:9 viewport, where the buttons are at their places on
// the 1280 x 720 canvas.
//   node fps.js SITE_DIR [LEVEL] [WIDTHxHEIGHTxSCALE] [RUNS]      e.g. 4 844x390x3 5
'use strict';
const { pause, serve, launch, watchConsole, tap } = require('./browser');

const [siteDir, levelArg = '4', sizeArg = '1280x720x1', runsArg = '1'] = process.argv.slice(2);
const level = Number(levelArg);
const [width, height, scale] = sizeArg.split('x').map(Number);
const runs = Number(runsArg);
const kMeasureMs = 5000;
// Where the taps are made.
const kTapViewport = { width: 1280, height: 720, deviceScaleFactor: 1, hasTouch: true,
                       isMobile: true, isLandscape: true };
const kMeasured = { width, height, deviceScaleFactor: scale, hasTouch: true, isMobile: true,
                    isLandscape: width > height };
// The page settles at the new size (and its resolution follows the frame time) first.
const kSettleMs = 6000;

// A visit at the measured size, until the page has chosen its quality from its first frames.
async function visit(page, lines, url) {
  await page.setViewport(kMeasured);
  lines.clear();
  await page.goto(url, { waitUntil: 'load' });
  await lines.waitFor(/^\[scene\] Mainmenu$/);
  // A machine too busy to draw a frame a second never chooses; it is measured as it is.
  await lines.waitFor(/^\[page\] quality \w+ for this device$/, 60000).catch(() => {
    console.log('the page chose no quality within a minute');
  });
  await page.setViewport(kTapViewport);
  await pause(500);
}

async function measure(page, what, results) {
  await page.setViewport(kMeasured);
  await pause(kSettleMs);
  const { fps, workMs } = await page.evaluate((ms) => Module.measureFps(ms), kMeasureMs);
  const view = await page.evaluate(() => ({ scale: Module.viewScale || 1,
                                           quality: Module.viewQuality || 'not chosen' }));
  console.log(what + ': ' + fps.toFixed(1) + ' frames a second, ' + workMs.toFixed(1) +
              ' ms of work a frame, 3D view at ' + view.scale.toFixed(2) + ' of the canvas, ' +
              view.quality + ' quality');
  (results[what] = results[what] || []).push(fps);
  await page.setViewport(kTapViewport);
  await pause(500);
}

async function once(port, results) {
  const chromium = await launch();
  try {
    const page = await chromium.browser.newPage();
    const lines = watchConsole(page);
    const url = 'http://127.0.0.1:' + port + '/';
    await visit(page, lines, url);
    await tap(page, 810, 480);  // the consent form's Consent
    await lines.waitFor(/^\[info\] Consent form Required$/);
    await measure(page, 'main menu', results);

    // The level is reached as a player would, with every level open: the preferences go to
    // IndexedDB and are read back at the reload.
    await page.evaluate((current) => new Promise((resolve, reject) => {
      FS.writeFile('/home/web_user/.config/bluelight/preferences.txt',
                   'CurrentLevelGameplay = ' + current + '\nGamePlayFirstTime = 1\n' +
                   'UnlockLevelGamePLay = 4\n');
      FS.syncfs(false, (error) => (error ? reject(error) : resolve()));
    }), level);
    await visit(page, lines, url);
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
    await measure(page, 'level ' + level + ' driving', results);
    await page.screenshot({ path: require('path').join(require('os').tmpdir(),
                                                       'bluelight-fps-level.png') });
    await page.keyboard.up('ArrowUp');
    const errors = lines.lines.filter((l) => /^\[(error|pageerror)\]/.test(l));
    if (errors.length) throw new Error('errors on the page:\n' + errors.join('\n'));
  } finally {
    await chromium.close();
  }
}

async function main() {
  if (!(level >= 0 && level <= 4) || !(width > 0 && height > 0 && scale > 0) || !(runs >= 1))
    throw new Error('usage: fps.js SITE_DIR [LEVEL 0-4] [WIDTHxHEIGHTxSCALE] [RUNS]');
  const { server, port } = await serve(siteDir);
  const results = {};
  try {
    console.log('viewport ' + width + 'x' + height + ' at ' + scale + ' device pixels a pixel');
    for (let i = 0; i < runs; ++i) await once(port, results);
  } finally {
    server.kill();
  }
  for (const [what, all] of Object.entries(results)) {
    const sorted = all.slice().sort((a, b) => a - b);
    console.log(what + ', median of ' + runs + ': ' +
                sorted[Math.floor(sorted.length / 2)].toFixed(1) + ' frames a second (' +
                all.map((f) => f.toFixed(1)).join(', ') + ')');
  }
}

main().catch((error) => {
  console.error('fps: ' + error.message);
  process.exit(1);
});
