// The page's side of the game, run before the program starts (emcc --pre-js): preferences kept
// in the browser's IndexedDB (or in memory where it has none), and the game's lines handed to
// the page.

// The folder that holds the preference file (UserPaths: $HOME/.config/bluelight, where HOME
// is emscripten's /home/web_user) lives in IndexedDB; it is read back before main runs. Where
// the browser has no IndexedDB, or refuses it (site data blocked), the folder stays in memory:
// the game plays, and the page says that nothing will be kept.
Module.storageMissing = '';  // why nothing is saved, or empty
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var folder = '/home/web_user/.config/bluelight';
  FS.mkdirTree(folder);
  function missing(why) {
    Module.storageMissing = why;
    console.error('[page] storage: ' + why + '; progress is not kept');
    if (Module.onStorageMissing) Module.onStorageMissing(why);
  }
  var database = null;
  try {
    database = window.indexedDB;  // reading it can throw where site data is blocked
  } catch (error) {
    return missing('site data is blocked: ' + error.message);
  }
  if (!database) return missing('the browser has no IndexedDB');
  FS.mount(IDBFS, {}, folder);
  addRunDependency('bluelight-preferences');
  FS.syncfs(true, function (error) {
    if (error) missing('IndexedDB refused: ' + (error.message || error));
    removeRunDependency('bluelight-preferences');
  });
});

// Called by the program after it replaced a file (write to a temporary, rename). Each copy is
// one IndexedDB transaction of whole files, so a reload at any moment keeps the old or the new
// file; one copy runs at a time, and writes made meanwhile go in the next. A copy that fails
// (the browser's storage full or taken away) is said once; the game goes on in memory.
(function () {
  var copying = false;
  var again = false;
  var failed = false;
  Module.storageCopies = 0;  // finished copies, for the page's test
  Module.storageIdle = function () {
    return !copying && !again;
  };
  Module.persistStorage = function () {
    if (Module.storageMissing) return;
    if (copying) {
      again = true;
      return;
    }
    copying = true;
    FS.syncfs(false, function (error) {
      copying = false;
      if (error) {
        if (!failed) {
          failed = true;
          console.error('[page] the preferences cannot be saved: ' + (error.message || error));
          if (Module.onStorageLost) Module.onStorageLost();
        }
      } else {
        ++Module.storageCopies;
      }
      if (again) {
        again = false;
        Module.persistStorage();
      }
    });
  };
})();

// Where a start's time goes, for the first-frame script: the program compiled and ready, the
// WebGL context asked for and had (app/web_main.cpp).
Module.onRuntimeInitialized = function () {
  performance.mark('program ready');
};

Module.print = function (line) {
  console.log(line);
  if (Module.onGameLine) Module.onGameLine(line);
};
Module.printErr = function (line) {
  console.error(line);
};

// Browsers start sound, and iOS gives the device's orientation, only from the player's own
// touch, click or key. Until then the game plays silent. Every such gesture starts the sound
// again if it is not running (iOS stops it when the page goes to the background); the
// orientation is asked for once, at the first.
(function () {
  var gestures = ['touchend', 'pointerup', 'mousedown', 'keydown'];
  var asked = false;
  function audioContext() {
    return Module.SDL2 && Module.SDL2.audioContext;
  }
  Module.soundState = function () {  // for the page's test
    var context = audioContext();
    return context ? context.state : 'none';
  };
  function gesture() {
    var context = audioContext();
    if (context && context.state !== 'running') {
      if (!context.bluelightWatched) {
        context.bluelightWatched = true;
        context.addEventListener('statechange', function () {
          console.log('[page] sound ' + context.state);
        });
      }
      context.resume().catch(function (error) {
        console.error('[page] the sound cannot start: ' + error);
      });
    }
    if (!asked) {
      asked = true;
      var orientation = window.DeviceOrientationEvent;
      if (orientation && typeof orientation.requestPermission === 'function') {
        orientation.requestPermission().then(function (answer) {
          console.log('[page] tilt ' + answer);
        }, function (error) {
          console.log('[page] no tilt: ' + error);
        });
      }
    }
  }
  gestures.forEach(function (name) {
    window.addEventListener(name, gesture, { capture: true, passive: true });
  });
})();

// The page's speed: Module.measureFps(ms) counts the browser's frames (requestAnimationFrame
// drives the game's, one game frame each) for `ms` and prints "[page] fps N, work M ms", M being
// the mean time a game frame took on the main thread (the drawing itself happens later, in the
// browser's GPU process); resolves to both. With ?fps in the address it prints them every five
// seconds.
(function () {
  var work = 0, worked = 0, began = 0;
  Module.preMainLoop = function () {
    began = performance.now();
  };
  Module.postMainLoop = function () {
    work += performance.now() - began;
    ++worked;
  };
  Module.measureFps = function (ms) {
    return new Promise(function (resolve) {
      var frames = -1, start = 0;
      function count(now) {
        if (frames < 0) {
          start = now;
          work = worked = 0;
        } else if (now - start >= ms) {
          var fps = frames * 1000 / (now - start);
          var mean = worked ? work / worked : 0;
          console.log('[page] fps ' + fps.toFixed(1) + ', work ' + mean.toFixed(1) + ' ms');
          resolve({ fps: fps, workMs: mean });
          return;
        }
        ++frames;
        requestAnimationFrame(count);
      }
      requestAnimationFrame(count);
    });
  };
  if (/[?&]fps\b/.test(location.search)) {
    (function every() {
      Module.measureFps(5000).then(every);
    })();
  }
})();
