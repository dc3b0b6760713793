// Runs before the game's main(): the content and the font come with the page's data file; the
// player's data folder /data lives in IndexedDB and is read back before the game opens it.
Module['arguments'] = Module['arguments'] || ['--content-dir', '/content', '--data-dir', '/data'];
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('bd-data');
  FS.syncfs(true, function (err) {
    if (err) console.error('Saved data could not be read from the browser storage: ' + err);
    removeRunDependency('bd-data');
  });
});
