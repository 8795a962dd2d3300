// Parses HTTP responses with Node's built-in parser (llhttp), fed in 64 KB pieces, collecting
// each body as one Buffer; prints "<file> <median seconds>" per file given on the command line.
'use strict';
const fs = require('fs');
const { HTTPParser } = require('_http_common');

const PIECE = 64 * 1024;

function parse(wire) {
  const parser = new HTTPParser();
  parser.initialize(HTTPParser.RESPONSE, {});
  let chunks = [];
  let body = null;
  parser[HTTPParser.kOnHeadersComplete] = () => {};
  parser[HTTPParser.kOnBody] = (b) => { chunks.push(b); };
  parser[HTTPParser.kOnMessageComplete] = () => { body = Buffer.concat(chunks); chunks = []; };
  for (let at = 0; at < wire.length; at += PIECE) {
    const r = parser.execute(wire.subarray(at, at + PIECE));
    if (r instanceof Error) throw r;
  }
  if (body === null) parser.finish();  // the body runs until the connection closes
  if (body === null) throw new Error('no message');
  return body.length;
}

const runs = Number(process.env.RUNS || 7);
for (const file of process.argv.slice(2)) {
  const wire = fs.readFileSync(file);
  const reps = Math.max(1, Math.floor((4 << 20) / wire.length));  // small inputs: repeat per run
  const times = [];
  parse(wire);
  for (let r = 0; r < runs; r++) {
    const t0 = process.hrtime.bigint();
    for (let i = 0; i < reps; i++) parse(wire);
    times.push(Number(process.hrtime.bigint() - t0) / 1e9 / reps);
  }
  times.sort((a, b) => a - b);
  console.log(file, times[Math.floor(times.length / 2)]);
}
