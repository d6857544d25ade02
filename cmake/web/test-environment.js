// The browser build's test programs run under node (linked with --pre-js through GTest::gtest).
(function () {
  var fs = require('fs'), os = require('os'), path = require('path');

  // Emscripten's getpid() is always 42, so the tests' temporary folders, named after the
  // process, would collide between the test processes that ctest runs side by side: each
  // process gets a temporary folder of its own instead (TMPDIR), removed when it exits.
  var dir = fs.mkdtempSync(path.join(os.tmpdir(), 'hivebreak-wasm-test-'));
  process.on('exit', function () {
    fs.rmSync(dir, { recursive: true, force: true });
  });

  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    ENV['TMPDIR'] = dir;
    // Emscripten hands node milliseconds where node takes seconds, which set every changed
    // file time to the year 2446 (a test that moves a file's time on saw no change).
    FS.utime = function (file, atime, mtime) {
      fs.utimesSync(file, atime / 1000, mtime / 1000);
    };
    // Closing one descriptor of a file that another still shares leaves the file open.
    var close = FS.close;
    FS.close = function (stream) {
      var shared = FS.streams.some(function (other) {
        return other && other !== stream &&
          ((stream.nfd !== undefined && other.nfd === stream.nfd) ||
           (stream.tty !== undefined && other.tty === stream.tty));
      });
      if (shared) FS.closeStream(stream.fd);
      else close(stream);
    };
  });
})();

// googletest captures stderr with dup() and dup2(). On the real file system (NODERAWFS)
// Emscripten's own versions reopen the stream's path, which the terminal's streams do not
// have, so nothing was captured; these share the open stream, as POSIX does.
function hbDuplicate(fd, into) {
  try {
    var old = SYSCALLS.getStreamFromFD(fd);
    if (into === undefined) return FS.createStream(old).fd;
    if (old.fd === into) return -28;  // EINVAL
    var existing = FS.getStream(into);
    if (existing) FS.close(existing);
    return FS.createStream(old, into, into).fd;
  } catch (e) {
    if (typeof FS === 'undefined' || !(e instanceof FS.ErrnoError)) throw e;
    return -e.errno;
  }
}
___syscall_dup = function (fd) {
  return hbDuplicate(fd);
};
___syscall_dup3 = function (fd, into) {
  return hbDuplicate(fd, into);
};
