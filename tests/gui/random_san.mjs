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
import { writeFileSync } from 'node:fs';
import { chooseMove as choose, loadChess, readOptions, seededRandom } from './random_games.mjs';

const o = readOptions({ games: 100, seed: 11 }, ['games', 'seed']);
const Chess = loadChess(o.chessjs);
const generator = seededRandom(o.seed);
const { random, pick } = generator;
const chooseMove = (chess) => choose(chess, generator);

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
