// What the page's browser tests share: the built site served on 127.0.0.1 (compressed), Debian's headless
// Chromium with software WebGL in a profile of its own (a cold start each time), the page's
// console lines, and taps in UI canvas units.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const kTimeoutMs = 30000;

function pause(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

// The page's own server (web/serve.py: the compressed copies, as a host sends them) on a free
// port, which it says.
function serve(siteDir) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', ['-u', path.join(__dirname, '..', 'serve.py'), siteDir,
                                     '--bind', '127.0.0.1', '--port', '0'],
                         { stdio: ['ignore', 'pipe', 'pipe'], env: { ...process.env,
                                                                    BL_SERVE_QUIET: '1' } });
    let text = '';
    server.stdout.on('data', (chunk) => {
      text += chunk;
      const found = /port (\d+)/.exec(text);
      if (found) resolve({ server, port: Number(found[1]) });
    });
    server.on('exit', (code) => reject(new Error('the server stopped: ' + code)));
    setTimeout(() => reject(new Error('the server did not start')), 10000);
  });
}

// A browser with a new, empty profile and `extraArgs`; close() also removes the profile.
async function launch(extraArgs = []) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'bluelight-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           ...extraArgs],
  });
  return {
    browser,
    async close() {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Every console line of the page, and a wait for one that matches.
function watchConsole(page) {
  const lines = [];
  const waiters = [];
  page.on('console', (message) => {
    const line = message.text();
    lines.push(line);
    for (const w of waiters.slice()) {
      if (w.pattern.test(line)) {
        waiters.splice(waiters.indexOf(w), 1);
        w.resolve(line);
      }
    }
  });
  page.on('pageerror', (error) => lines.push('[pageerror] ' + error.message));
  return {
    lines,
    waitFor(pattern, timeoutMs = kTimeoutMs) {
      const seen = lines.find((l) => pattern.test(l));
      if (seen) return Promise.resolve(seen);
      return new Promise((resolve, reject) => {
        waiters.push({ pattern, resolve });
        setTimeout(() => reject(new Error('no console line ' + pattern + '; saw:\n' +
                                          lines.slice(-20).join('\n'))), timeoutMs);
      });
    },
    clear() {
      lines.length = 0;
    },
  };
}

// A tap at a point of the UI canvas (1280 x 720 units in a 16:9 viewport), as a finger would.
async function tap(page, x, y) {
  const viewport = page.viewport();
  const scale = Math.min(viewport.width / 1280, viewport.height / 720);
  await page.touchscreen.tap(x * scale, y * scale);
  await pause(600);
}

module.exports = { kTimeoutMs, pause, serve, launch, watchConsole, tap };
