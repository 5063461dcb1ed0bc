// How long the page takes from navigation to its first drawn frame, cold: each run is a new
// browser with a new profile (nothing cached, nothing compiled). Prints each run's "[page]
// first frame N ms" with where the time went (downloads, the start of the program), then the
// median. With --network MBITS,MS the downloads go through Chromium's network emulation at
// that speed and latency; with --offline each run first visits the page online, waits until
// its service worker keeps the files, and then measures a reload without a network.
//   node first_frame.js SITE_DIR [RUNS] [--network 10,50] [--offline]
'use strict';
const { serve, launch, watchConsole } = require('./browser');

const args = process.argv.slice(2);
const siteDir = args[0];
let runs = 5;
let network = null;
let offline = false;
for (let i = 1; i < args.length; ++i) {
  if (args[i] === '--network') {
    const [mbits, ms] = (args[++i] || '').split(',').map(Number);
    network = { mbits, ms };
  } else if (args[i] === '--offline') {
    offline = true;
  } else {
    runs = Number(args[i]);
  }
}

async function once(url) {
  const chromium = await launch();
  try {
    const page = await chromium.browser.newPage();
    await page.setViewport({ width: 1280, height: 720 });
    const lines = watchConsole(page);
    if (network) {
      const bytesPerSecond = (network.mbits * 1e6) / 8;
      await page.emulateNetworkConditions({ download: bytesPerSecond, upload: bytesPerSecond,
                                            latency: network.ms });
    }
    if (offline) {
      await page.goto(url, { waitUntil: 'load' });
      await lines.waitFor(/^\[page\] offline play ready$/);
      await page.setOfflineMode(true);
      lines.clear();
      await page.reload({ waitUntil: 'load' });
    } else {
      await page.goto(url, { waitUntil: 'load' });
    }
    const first = await lines.waitFor(/^\[page\] first frame \d+ ms/);
    const ms = Number(/first frame (\d+)/.exec(first)[1]);
    const where = await page.evaluate(() => {
      const parts = performance.getEntriesByType('resource')
        .filter((r) => /bluelight\.(js|wasm|data)$/.test(r.name))
        .map((r) => r.name.replace(/.*\//, '') + ' ' + Math.round(r.startTime) + '-' +
                    Math.round(r.responseEnd) + (r.transferSize ? ' (' +
                    Math.round(r.transferSize / 1024) + ' KB)' : ''));
      const marks = performance.getEntriesByType('mark')
        .map((m) => m.name + ' ' + Math.round(m.startTime));
      return parts.concat(marks).join(', ');
    });
    console.log('first frame ' + ms + ' ms (' + where + ')');
    return ms;
  } finally {
    await chromium.close();
  }
}

async function main() {
  if (!(runs >= 1) || (network && !(network.mbits > 0 && network.ms >= 0)))
    throw new Error('usage: first_frame.js SITE_DIR [RUNS] [--network MBITS,MS] [--offline]');
  const { server, port } = await serve(siteDir);
  const how = offline ? 'offline reloads' : 'cold starts' +
      (network ? ' at ' + network.mbits + ' Mbit/s and ' + network.ms + ' ms' : '');
  try {
    const times = [];
    for (let i = 0; i < runs; ++i) times.push(await once('http://127.0.0.1:' + port + '/'));
    const sorted = times.slice().sort((a, b) => a - b);
    console.log('first frame, median of ' + runs + ' ' + how + ': ' +
                sorted[Math.floor(runs / 2)] + ' ms (' + times.join(', ') + ')');
  } finally {
    server.kill();
  }
}

main().catch((error) => {
  console.error('first_frame: ' + error.message);
  process.exit(1);
});
