// Runs inside the game's module before anything else: the browser's persistent storage (IndexedDB)
// is mounted at /save and read in before main starts, and written out after every save.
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
    removeRunDependency('snooze-save-folder');
  });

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
      else console.log('web: profile stored');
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
