#!/usr/bin/env node
// Writes random legal games in standard algebraic notation with chess.js, an
// independent rules implementation, each with the final position chess.js
// reports, so that the moves can be typed at the program's prompt and the
// positions it reaches compared.
//
//   node random_san.mjs --chessjs FOLDER --out FILE [--games N] [--seed N]
//
// FILE gets one line per game: the FEN, a tab, then the moves separated by
// blanks. The moves are written in the forms people type as well as in
// chess.js's own: check marks dropped, "x" left out, "e8Q" for "e8=Q",
// "0-0" for "O-O", a full from square after the piece letter, "!" or "?".
import { createRequire } from 'node:module';
import { writeFileSync } from 'node:fs';
import path from 'node:path';

const o = { games: 100, seed: 11 };
const argv = process.argv.slice(2);
for (let i = 0; i + 1 < argv.length; i += 2) {
  const key = argv[i].replace(/^--/, '');
  o[key] = ['games', 'seed'].includes(key) ? Number(argv[i + 1]) : argv[i + 1];
}
if (!o.chessjs || !o.out) {
  console.log('FAIL: --chessjs and --out are required');
  process.exit(1);
}
const { Chess } = createRequire(path.join(o.chessjs, 'index.js'))('chess.js');

// A small seeded generator so the games repeat from run to run.
let state = o.seed >>> 0;
function random() {
  state = (state + 0x6d2b79f5) >>> 0;
  let t = state;
  t = Math.imul(t ^ (t >>> 15), t | 1);
  t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
  return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
}
const pick = (list) => list[Math.floor(random() * list.length)];

// Captures, promotions and castling now and then first, so that the games
// reach the rarer moves (en passant, under-promotion, both castlings).
function chooseMove(chess) {
  const moves = chess.moves();
  const special = moves.filter((m) => /[x=O]/.test(m));
  return special.length > 0 && random() < 0.4 ? pick(special) : pick(moves);
}

// The move as a person might type it; every form still names one move.
function typed(m) {
  let text = m.san;
  if (random() < 0.3) text = text.replace(/[+#]$/, '');
  if (random() < 0.2 && /^[KQRBN]/.test(text) && !text.startsWith('O'))
    text = text[0] + m.from + (m.captured ? 'x' : '') + m.to + (text.match(/[+#]$/) ?? [''])[0];
  if (random() < 0.2) text = text.replace('x', '');
  if (random() < 0.5) text = text.replace('=', '');
  if (random() < 0.5) text = text.replace(/O/g, '0');
  if (random() < 0.05) text += pick(['!', '?', '!?', '??']);
  return text;
}

const lines = [];
for (let i = 0; i < o.games; ++i) {
  const chess = new Chess();
  const maxPlies = 20 + Math.floor(random() * 180);
  const moves = [];
  for (let plies = 0; plies < maxPlies && !chess.isGameOver(); ++plies) {
    moves.push(typed(chess.move(chooseMove(chess))));
  }
  lines.push(`${chess.fen()}\t${moves.join(' ')}`);
}
writeFileSync(o.out, lines.join('\n') + '\n');
console.log(`ok: ${o.games} games`);
