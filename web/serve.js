// Serves the browser build's folder on 127.0.0.1 for trying the game and for the browser tests:
//   node web/serve.js FOLDER [PORT]
// PORT 0 (the default when the environment gives none) picks a free port. The first line
// printed is the page's address. Only files inside FOLDER are served, without caching, so a
// rebuild shows on the next reload.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.json': 'application/json',
};

function serve(folder, port, onListening) {
  const root = path.resolve(folder);
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    let name = decodeURIComponent(url.pathname);
    if (name.endsWith('/')) name += 'index.html';
    const file = path.resolve(root, '.' + name);
    const refuse = (status, text) => {
      response.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8' });
      response.end(text + '\n');
    };
    if (file !== root && !file.startsWith(root + path.sep)) return refuse(403, 'Forbidden');
    if (request.method !== 'GET' && request.method !== 'HEAD') return refuse(405, 'Only GET');
    fs.stat(file, (error, stat) => {
      if (error || !stat.isFile()) return refuse(404, 'Not found: ' + name);
      response.writeHead(200, {
        'Content-Type': types[path.extname(file)] || 'application/octet-stream',
        'Content-Length': stat.size,
        'Cache-Control': 'no-cache',
      });
      if (request.method === 'HEAD') return response.end();
      fs.createReadStream(file).pipe(response);
    });
  });
  server.listen(port, '127.0.0.1', () => onListening(`http://127.0.0.1:${server.address().port}/`));
  return server;
}

module.exports = { serve };

if (require.main === module) {
  const [folder, port] = process.argv.slice(2);
  if (!folder) {
    console.error('usage: node web/serve.js FOLDER [PORT]');
    process.exit(2);
  }
  const server = serve(folder, Number(port || 0), (address) => {
    console.log(address);
  });
  server.on('error', (error) => {
    console.error(`web/serve.js: ${error.message}`);
    process.exit(1);
  });
}
