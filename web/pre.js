// Runs before the game's main: the saves' folder on the browser's persistent storage, one tab
// at a time on them, and the page's part of the platform (reachability, visibility, errors).
var Module = typeof Module !== 'undefined' ? Module : {};
(function () {
  'use strict';
  // The saves live where the game's data folder is on a desktop ($HOME/.local/share/tollberry).
  var SAVES = '/home/web_user/.local/share/tollberry';
  var say = function (text) {
    if (typeof tollberryShowProblem === 'function') tollberryShowProblem(text);
  };

  // Writes reach IndexedDB only through syncfs. A request waits for the current turn of the
  // page to end, so the commit that asked has finished (its journal is gone) when the files are
  // read; requests that overlap a copy make one more copy after it. A copy that fails while
  // files were still changing is tried again before it counts as a failure.
  var pending = false, syncing = false, again = false, failures = 0;
  var copy = function () {
    pending = false;
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) {
        failures++;
        if (failures >= 3) {
          console.error('Saves: the browser storage refused a write: ' + err);
          failures = 0;
        } else {
          again = true;
        }
      } else {
        failures = 0;
      }
      if (again) { again = false; Module.tollberrySync(); }
    });
  };
  Module.tollberrySync = function () {
    // A tab waiting for the other to close holds an old copy: it must write none of it.
    if (typeof FS === 'undefined' || !Module.tollberrySavesMounted || !Module.tollberrySavesOwned)
      return;
    if (syncing) { again = true; return; }
    if (pending) return;
    pending = true;
    setTimeout(copy, 0);
  };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdirTree(SAVES);
    FS.mount(IDBFS, {}, SAVES);
    Module.tollberrySavesMounted = true;
    addRunDependency('saves');
    FS.syncfs(true, function (err) {
      if (err) {
        // The game still runs, on saves that last only as long as the page.
        console.error('Saves: the browser storage could not be read: ' + err);
        say('Your progress cannot be kept in this browser (private mode or storage full).');
      }
      removeRunDependency('saves');
    });
    Module.tollberrySavesOwned = !(navigator.locks && navigator.locks.request);
    // Only one tab may write the saves: a second one says why and waits, and starts once the
    // other is closed, as it says. The saves it read while waiting are read again then: the
    // other tab went on writing them.
    if (navigator.locks && navigator.locks.request) {
      addRunDependency('saves-lock');
      var ELSEWHERE = 'Tollberry is already open in another tab or window. Close it there to play here.';
      var start = function (reread) {
        Module.tollberrySavesOwned = true;
        if (!reread) {
          removeRunDependency('saves-lock');
        } else {
          if (typeof tollberryHideProblem === 'function') tollberryHideProblem(ELSEWHERE);
          FS.syncfs(true, function (err) {
            if (err) console.error('Saves: the browser storage could not be read: ' + err);
            removeRunDependency('saves-lock');
          });
        }
        // Held for the life of the page.
        return new Promise(function () {});
      };
      navigator.locks.request('tollberry-saves', { ifAvailable: true }, function (lock) {
        if (lock) return start(false);
        say(ELSEWHERE);
        navigator.locks.request('tollberry-saves', function () { return start(true); });
        return undefined;
      });
    }
  });

  // The workers of the services' threads load this file too; the page is the main thread's.
  if (typeof document === 'undefined') return;
  // A tab can be closed or frozen at any moment once it is hidden.
  var flush = function () { Module.tollberrySync(); };
  addEventListener('pagehide', flush);
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') flush();
  });
})();
