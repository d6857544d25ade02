// Runs before Emscripten's loader (linked with --extern-pre-js). The page sets up Module
// itself. Under node the program's files (the .wasm and the .data beside this script) are
// read from this script's folder, whatever the working folder, and the .wasm is read
// directly: node's own fetch cannot load a file path.
var Module = typeof Module !== 'undefined' ? Module : {};
if (typeof process === 'object' && process.versions && process.versions.node) {
  (function () {
    var path = require('path');
    var here = function (name) {
      return path.join(__dirname, name);
    };
    if (!Module['locateFile']) Module['locateFile'] = here;
    if (!Module['wasmBinary'])
      Module['wasmBinary'] = require('fs').readFileSync(
        here(path.basename(__filename, '.js') + '.wasm'));
  })();
}
