#!/usr/bin/env node
// Reads every .pgn file of a folder with chess.js and prints, one line per
// file in name order, the file name and the FEN of the final position, or
// the file name and "ERROR" with chess.js's reason.
//
//   node read_pgn.mjs --chessjs FOLDER --in FOLDER
import { createRequire } from 'node:module';
import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';

const o = {};
const argv = process.argv.slice(2);
for (let i = 0; i + 1 < argv.length; i += 2) o[argv[i].replace(/^--/, '')] = argv[i + 1];
if (!o.chessjs || !o.in) {
  console.log('FAIL: --chessjs and --in are required');
  process.exit(1);
}
const { Chess } = createRequire(path.join(o.chessjs, 'index.js'))('chess.js');

const names = readdirSync(o.in).filter((n) => n.endsWith('.pgn')).sort();
for (const name of names) {
  const chess = new Chess();
  try {
    chess.loadPgn(readFileSync(path.join(o.in, name), 'utf8'));
    console.log(`${name} ${chess.fen()}`);
  } catch (e) {
    console.log(`${name} ERROR ${String(e.message).replace(/\s+/g, ' ')}`);
  }
}
