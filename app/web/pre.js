// Runs inside the game's module before anything else: the browser's persistent storage (IndexedDB)
// is mounted at /save and read in before main starts, and written out after every save; the
// page's sound is held while the page is hidden or the game shows its pause screen.
// A save writes a temporary file and renames it over the profile; the rename is what starts the
// write-out, so the game's C++ knows nothing of the browser.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('snooze-save-folder');
  FS.syncfs(true, function (err) {
    if (err) console.error('web: the saved data could not be read: ' + err);
    else console.log('web: saved data read');
    if (!err && hasProfile()) keepStorage();
    removeRunDependency('snooze-save-folder');
  });

  function hasProfile() {
    try {
      return FS.readdir('/save').some(function (name) { return name !== '.' && name !== '..'; });
    } catch (e) {
      return false;
    }
  }
  // Once there is a profile, the browser is asked (once a page) not to drop it when space runs
  // short; a browser may say no, and the game plays the same.
  var askedToKeep = false;
  function keepStorage() {
    if (askedToKeep || !navigator.storage || !navigator.storage.persist) return;
    askedToKeep = true;
    navigator.storage.persisted()
      .then(function (already) { return already || navigator.storage.persist(); })
      .then(function (kept) { console.log('web: storage ' + (kept ? 'persistent' : 'may be cleared by the browser')); })
      .catch(function () {});
  }

  var storing = false, again = false;
  function store() {
    if (storing) {
      again = true;
      return;
    }
    storing = true;
    FS.syncfs(false, function (err) {
      storing = false;
      if (err) console.error('web: the profile could not be stored: ' + err);
      else {
        console.log('web: profile stored');
        keepStorage();
      }
      if (again) {
        again = false;
        store();
      }
    });
  }
  Module.storeSaves = store;
  var rename = FS.rename;
  FS.rename = function (from, to) {
    var result = rename.apply(FS, arguments);
    if (String(to).indexOf('/save/') === 0) store();
    return result;
  };
});

// The game's sound goes through one audio context (SDL's): it is suspended while anything holds
// it (the page hidden, the pause screen) and resumed when nothing does.
(function () {
  var holds = {};
  function apply() {
    var ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (!ctx) return;
    var held = Object.keys(holds).some(function (k) { return holds[k]; });
    if (held && ctx.state === 'running') ctx.suspend();
    else if (!held && ctx.state === 'suspended') ctx.resume().catch(function () {});
  }
  Module.setSoundHeld = function (why, on) {
    holds[why] = !!on;
    apply();
  };
  Module.soundHeld = function () {
    return Object.keys(holds).filter(function (k) { return holds[k]; });
  };
  if (typeof document !== 'undefined') holds.page = document.visibilityState === 'hidden';
  // SDL may open its context after a hold began, and its own first-touch resume may run while one
  // holds: checked again on every frame the page draws.
  Module.preMainLoop = function () { apply(); };
})();
