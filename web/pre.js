// Runs before the game's main(): the content and the font come with the page's data file; the
// player's data folder /data lives in IndexedDB and is read back before the game opens it.
Module['arguments'] = Module['arguments'] || ['--content-dir', '/content', '--data-dir', '/data'];
// ?quality=N starts at that graphics quality (the benchmarks' fixed level), as --quality does.
(function () {
  var q = typeof location !== 'undefined' && /[?&]quality=(\d)\b/.exec(location.search);
  if (q) Module['arguments'].push('--quality', q[1]);
})();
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
