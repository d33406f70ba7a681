// What the random-game writers share: their options, chess.js loaded from
// the folder the tests fetched it into, a seeded generator and the choice of
// a move that reaches the rarer moves.
import { createRequire } from 'node:module';
import path from 'node:path';

// "--name value" pairs over the defaults (dashed names in camel case), the
// numeric ones as numbers; --chessjs and --out are required.
export function readOptions(defaults, numeric) {
  const o = { ...defaults };
  const argv = process.argv.slice(2);
  for (let i = 0; i + 1 < argv.length; i += 2) {
    const key = argv[i].replace(/^--/, '').replace(/-(\w)/g, (_, c) => c.toUpperCase());
    o[key] = numeric.includes(key) ? Number(argv[i + 1]) : argv[i + 1];
  }
  if (!o.chessjs || !o.out) {
    console.log('FAIL: --chessjs and --out are required');
    process.exit(1);
  }
  return o;
}

export function loadChess(folder) {
  return createRequire(path.join(folder, 'index.js'))('chess.js').Chess;
}

// A small seeded generator so the games repeat from run to run; pick takes
// one element of a list.
export function seededRandom(seed) {
  let state = seed >>> 0;
  const random = () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const pick = (list) => list[Math.floor(random() * list.length)];
  return { random, pick };
}

// Captures, promotions and castling are preferred now and then, so that the
// games reach the rarer moves (en passant, under-promotion, castling after
// rook moves) more often than uniform play would.
export function chooseMove(chess, { random, pick }) {
  const moves = chess.moves();
  const special = moves.filter((m) => /[x=O]/.test(m));
  return special.length > 0 && random() < 0.4 ? pick(special) : pick(moves);
}
