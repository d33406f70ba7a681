#!/usr/bin/env node
// Checks an opening book file with chess.js, an independent rules
// implementation: every position text must be a valid position and every
// book move one of its legal moves.
//
//   node book_check.mjs --book PATH --chessjs FOLDER
// Prints "ok: N positions, M moves" and exits 0, or names the first fault
// and exits 1.
import { createRequire } from 'node:module';
import { readFileSync } from 'node:fs';
import path from 'node:path';

const args = {};
for (let i = 2; i + 1 < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
if (!args.book || !args.chessjs) fail('--book and --chessjs are required');
const { Chess } = createRequire(path.resolve(args.chessjs, 'index.js'))('chess.js');

function fail(message) {
  console.log(`FAIL: ${message}`);
  process.exit(1);
}

// chess.js refuses an illegal move by throwing; a legal one is taken back.
// A move without a promotion letter must not promote.
function isLegal(chess, move) {
  let made;
  try {
    made = chess.move({ from: move.slice(0, 2), to: move.slice(2, 4), promotion: move[4] });
  } catch {
    return false;
  }
  chess.undo();
  return made !== null && (made.promotion ?? '') === (move[4] ?? '');
}

const lines = readFileSync(args.book, 'latin1').split('\n');
let positions = 0;
let moves = 0;
let i = 0;
for (; i < lines.length && !lines[i].startsWith('#'); i += 2) {
  const text = lines[i];
  let chess;
  try {
    chess = new Chess(`${text} 0 1`);
  } catch (e) {
    fail(`line ${i + 1}: "${text}" is no valid position: ${e.message}`);
  }
  const items = (lines[i + 1] ?? '').split(' ').filter((item) => item !== '');
  if (items.length === 0) fail(`line ${i + 2}: no moves for "${text}"`);
  for (const item of items) {
    const match = /^([a-h][1-8][a-h][1-8])([RNBQrnbq]?)\{(\d+)\}$/.exec(item);
    if (!match) fail(`line ${i + 2}: malformed move item "${item}"`);
    const move = match[1] + match[2].toLowerCase();
    if (!isLegal(chess, move)) fail(`line ${i + 2}: ${move} is not legal in "${text}"`);
    if (Number(match[3]) < 1) fail(`line ${i + 2}: ${move} has weight ${match[3]}`);
    ++moves;
  }
  ++positions;
}
if (lines[i] !== '#END#') fail('the book does not end with its "#END#" line');
console.log(`ok: ${positions} positions, ${moves} moves`);
