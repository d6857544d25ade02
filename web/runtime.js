// The program's file systems (linked with --pre-js).
//
// In the browser the game data is the preloaded package at /hivebreak/data, and the data
// folder (saves, logs) lives in IndexedDB: IDBFS is mounted at /saves and read back before
// the program starts, and written out after every committed save (the engine calls
// Module.hbSyncSaves) and whenever the page is hidden or left. Under node the program sees
// the real file system, as the native one does, so that traces and --data-dir land on disk.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  if (ENVIRONMENT_IS_NODE) {
    mountHostFolders();
    return;
  }
  mountSaves();
});

function mountHostFolders() {
  var fs = require('fs');
  fs.readdirSync('/').forEach(function (name) {
    if (name === 'dev' || name === 'proc' || name === 'sys') return;
    var host = '/' + name;
    var stat = fs.statSync(host, { throwIfNoEntry: false });
    if (!stat || !stat.isDirectory()) return;
    // The host's /tmp and /home cover Emscripten's own; the game data stays the package's.
    if (FS.analyzePath(host).exists) {
      if (name !== 'tmp' && name !== 'home') return;
    } else {
      FS.mkdir(host);
    }
    FS.mount(NODEFS, { root: host }, host);
  });
  // The program sees the host's environment, so the data folder is found as natively (and
  // Emscripten's made-up HOME goes when the host has none).
  Object.keys(process.env).forEach(function (name) {
    ENV[name] = process.env[name];
  });
  if (process.env['HOME'] === undefined) ENV['HOME'] = undefined;
  FS.chdir(process.cwd());
}

function mountSaves() {
  var folder = '/saves';
  ENV['XDG_DATA_HOME'] = folder;
  FS.mkdir(folder);
  var report = function (problem) {
    Module['savesProblem'] = problem;
    err('Saves will not be kept: ' + problem);
    if (Module['onSavesProblem']) Module['onSavesProblem'](problem);
  };
  try {
    FS.mount(IDBFS, {}, folder);
  } catch (e) {
    report('the browser offers no storage (' + e + ')');
    return;
  }
  addRunDependency('saves');
  FS.syncfs(true, function (error) {
    if (error) report('the stored saves could not be read (' + error + ')');
    removeRunDependency('saves');
  });

  // One write-out at a time; a request during one is carried out when it ends.
  var writing = false, again = false;
  var write = function () {
    if (writing) {
      again = true;
      return;
    }
    writing = true;
    FS.syncfs(false, function (error) {
      writing = false;
      if (error) report('a save could not be written to the browser\'s storage (' + error + ')');
      if (again) {
        again = false;
        write();
      }
    });
  };
  Module['hbSyncSaves'] = write;
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') write();
  });
  window.addEventListener('pagehide', write);
}
