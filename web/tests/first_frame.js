// How long the page takes from navigation to its first drawn frame, cold: each run is a new
// browser with a new profile (nothing cached, nothing compiled). Prints each run's "[page]
// first frame N ms" with where the time went (downloads, the start of the program), then the
// median.
//   node first_frame.js SITE_DIR [RUNS]
'use strict';
const { serve, launch, watchConsole } = require('./browser');

const [siteDir, runsArg = '5'] = process.argv.slice(2);
const runs = Number(runsArg);

async function once(url) {
  const chromium = await launch();
  try {
    const page = await chromium.browser.newPage();
    await page.setViewport({ width: 1280, height: 720 });
    const lines = watchConsole(page);
    await page.goto(url, { waitUntil: 'load' });
    const first = await lines.waitFor(/^\[page\] first frame \d+ ms/);
    const ms = Number(/first frame (\d+)/.exec(first)[1]);
    const where = await page.evaluate(() => {
      const parts = performance.getEntriesByType('resource')
        .filter((r) => /bluelight\.(js|wasm|data)$/.test(r.name))
        .map((r) => r.name.replace(/.*\//, '') + ' ' + Math.round(r.startTime) + '-' +
                    Math.round(r.responseEnd));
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
  if (!(runs >= 1)) throw new Error('usage: first_frame.js SITE_DIR [RUNS]');
  const { server, port } = await serve(siteDir);
  try {
    const times = [];
    for (let i = 0; i < runs; ++i) times.push(await once('http://127.0.0.1:' + port + '/'));
    times.sort((a, b) => a - b);
    console.log('first frame, median of ' + runs + ' cold starts: ' +
                times[Math.floor(runs / 2)] + ' ms (' + times.join(', ') + ')');
  } finally {
    server.kill();
  }
}

main().catch((error) => {
  console.error('first_frame: ' + error.message);
  process.exit(1);
});
