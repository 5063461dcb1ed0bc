// The page's side of the game, run before the program starts (emcc --pre-js): preferences kept
// in the browser's IndexedDB, and the game's lines handed to the page.

// The folder that holds the preference file (UserPaths: $HOME/.config/bluelight, where HOME
// is emscripten's /home/web_user) lives in IndexedDB; it is read back before main runs.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var folder = '/home/web_user/.config/bluelight';
  FS.mkdirTree(folder);
  FS.mount(IDBFS, {}, folder);
  addRunDependency('bluelight-preferences');
  FS.syncfs(true, function (error) {
    if (error) console.error('[page] the saved preferences cannot be read: ' + error);
    removeRunDependency('bluelight-preferences');
  });
});

// Called by the program after it replaced a file (write to a temporary, rename). Each copy is
// one IndexedDB transaction of whole files, so a reload at any moment keeps the old or the new
// file; one copy runs at a time, and writes made meanwhile go in the next.
(function () {
  var copying = false;
  var again = false;
  Module.storageCopies = 0;  // finished copies, for the page's test
  Module.storageIdle = function () {
    return !copying && !again;
  };
  Module.persistStorage = function () {
    if (copying) {
      again = true;
      return;
    }
    copying = true;
    FS.syncfs(false, function (error) {
      copying = false;
      if (error) {
        console.error('[page] the preferences cannot be saved: ' + error);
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

Module.print = function (line) {
  console.log(line);
  if (Module.onGameLine) Module.onGameLine(line);
};
Module.printErr = function (line) {
  console.error(line);
};
