#!/usr/bin/env node
// Writes random legal games as PGN with chess.js, an independent rules
// implementation, together with the final position chess.js reports for
// each, so that the program's PGN import can be checked against it.
//
//   node random_pgn.mjs --chessjs FOLDER --out FOLDER [--games N] [--per-file K] [--seed N] [--set-up P]
//
// With --set-up P, a share P of the games starts from a position reached by
// random moves, written as a FEN tag (with or without SetUp "1", Black
// moving first as "12. ..." or "12..."), with variations now and then.
// Writes random-1.pgn, random-2.pgn, ... (K games each) and expected.txt,
// one line per game: file name, game number in the file, FEN.
import { createRequire } from 'node:module';
import { writeFileSync } from 'node:fs';
import path from 'node:path';

const o = { games: 300, perFile: 25, seed: 7, setUp: 0 };
const argv = process.argv.slice(2);
for (let i = 0; i + 1 < argv.length; i += 2) {
  const key = argv[i].replace(/^--/, '').replace(/-(\w)/g, (_, c) => c.toUpperCase());
  o[key] = ['games', 'perFile', 'seed', 'setUp'].includes(key) ? Number(argv[i + 1]) : argv[i + 1];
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

// Captures, promotions and castling are preferred now and then, so that the
// games reach the rarer moves (en passant, under-promotion, castling after
// rook moves) more often than uniform play would.
function chooseMove(chess) {
  const moves = chess.moves();
  const special = moves.filter((m) => /[x=O]/.test(m));
  return special.length > 0 && random() < 0.4 ? pick(special) : pick(moves);
}

// Breaks a line at blanks into lines of at most 79 characters.
function wrap(line) {
  const out = [];
  let current = '';
  if (line.startsWith('[')) return line;  // a tag stays on its line
  for (const word of line.split(' ')) {
    if (current.length > 0 && current.length + 1 + word.length > 79) {
      out.push(current);
      current = word;
    } else {
      current = current.length > 0 ? `${current} ${word}` : word;
    }
  }
  out.push(current);
  return out.join('\n');
}

// A position reached by random moves, as a fresh game starting there; the
// initial position when those moves ended the game.
function setUpStart() {
  const lead = new Chess();
  const plies = 1 + Math.floor(random() * 90);
  for (let i = 0; i < plies && !lead.isGameOver(); ++i) lead.move(chooseMove(lead));
  return lead.isGameOver() ? null : new Chess(lead.fen());
}

function randomGame(number) {
  const setUp = o.setUp > 0 && random() < o.setUp;
  const chess = (setUp && setUpStart()) || new Chess();
  const maxPlies = 20 + Math.floor(random() * 180);
  for (let plies = 0; plies < maxPlies && !chess.isGameOver(); ++plies) {
    const moves = chess.moves();
    const move = chooseMove(chess);
    chess.move(move);
    if (random() < 0.05) chess.setComment(pick(['good', 'a {nested} remark', 'interesting (or not)', '!?']));
    else if (setUp && moves.length > 1 && random() < 0.05) chess.setComment(`VARIATION ${pick(moves.filter((m) => m !== move))}`);
  }
  let result = '*';
  if (chess.isCheckmate()) result = chess.turn() === 'w' ? '0-1' : '1-0';
  else if (chess.isDraw() || chess.isStalemate()) result = '1/2-1/2';
  chess.setHeader('Event', `Random game ${number}`);
  chess.setHeader('Site', 'chess.js');
  chess.setHeader('Result', result);
  // Half the games get their move text wrapped, some get DOS line ends.
  // Both are done here: chess.js's own wrapping drops the space at some
  // line breaks next to comments, gluing a move to the next move number.
  let pgn = chess.pgn().replace(/\{VARIATION ([^}]*)\}/g, '($1 {an alternative})');
  if (setUp && random() < 0.5) pgn = pgn.replace('[SetUp "1"]\n', '');
  if (setUp && random() < 0.5) pgn = pgn.replace(/(\d+)\. \.\.\./, '$1...');
  if (random() < 0.5) pgn = pgn.split('\n').map(wrap).join('\n');
  if (random() < 0.2) pgn = pgn.replace(/\n/g, '\r\n');
  return { pgn, fen: chess.fen() };
}

const expected = [];
const files = new Map();
for (let i = 0; i < o.games; ++i) {
  const name = `random-${Math.floor(i / o.perFile) + 1}.pgn`;
  const game = randomGame(i + 1);
  files.set(name, (files.get(name) ?? '') + game.pgn + '\n\n');
  expected.push(`${name} ${(i % o.perFile) + 1} ${game.fen}`);
}
for (const [name, text] of files) writeFileSync(path.join(o.out, name), text);
writeFileSync(path.join(o.out, 'expected.txt'), expected.join('\n') + '\n');
console.log(`ok: ${o.games} games in ${files.size} files`);
