// build/tune_eval: fits the tournament evaluation's weights to game results
// (Texel's method). Each labelled position (lines of build/texel_games or
// tools/pgn_positions.sh: placement, side, castling, en passant, result 1,
// 0.5 or 0 from White's side) is resolved by a capture-only quiescence with
// the compiled-in weights; the counts (trace) of its quiet leaf are kept.
// Then K of the logistic 1 / (1 + 10^(-K * score / 400)) is fitted with the
// compiled-in weights, and all weights by full-batch Adam on the mean
// squared error between the logistic of the score and the result, starting
// from the compiled-in weights. The result is a new table file. With -l the
// error has a penalty for every weight's distance from where it started,
// LAMBDA millionths per squared hundredth of a pawn (material is free), so
// that weights few positions reach stay near the compiled-in ones. Every
// twentieth position is held out and its error printed beside the fit's.
//
//   build/tune_eval [-n MAX_POSITIONS] [-e EPOCHS] [-r RATE] [-l LAMBDA] OUTPUT.h DATA...
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "board/attacks.h"
#include "board/captures.h"
#include "board/exchange.h"
#include "board/makemove.h"
#include "board/men.h"
#include "board/setup.h"
#include "eval/tables.h"
#include "eval/tuned.h"
#include "eval/tuned_weights.h"
#include "search/bench.h"

namespace {

struct Leaf {
  Board board;
  Men men;
  int side;
};

struct Entry {
  std::uint16_t index;
  std::int16_t count;
};

struct Position {
  std::uint32_t first;  // its entries in the shared list
  std::uint16_t length;
  std::uint8_t phase;
  std::uint8_t scale;
  float result;
};

TunedWork *scratch_work = nullptr;

int quiesce(Board &b, Men &men, int side, int alpha, int beta, int ply, Leaf &leaf) {
  int best = tuned_eval(*scratch_work, b, men, side);
  leaf.board = b;
  leaf.men = men;
  leaf.side = side;
  if (best >= beta || ply >= 10) return best;
  alpha = std::max(alpha, best);
  MoveRec list[MAX_MOVES];
  const int n = gen_captures(b, men, side, nullptr, list);
  for (int i = 0; i < n; ++i) {
    if (exchange_value(b, men, list[i], side) < 0) continue;
    MoveRec m = list[i];
    make_move(b, men, &m, side);
    Leaf child;
    const int score = -quiesce(b, men, opponent(side), -beta, -alpha, ply + 1, child);
    unmake_move(b, men, &m, side);
    if (score > best) {
      best = score;
      leaf = child;
      if (score > alpha) {
        alpha = score;
        if (score >= beta) break;
      }
    }
  }
  return best;
}

struct Data {
  std::vector<Position> positions;
  std::vector<Entry> entries;
};

// The fit's positions and those held out to check it.
struct Sets {
  Data fit;
  Data held;
};

bool add_position(Data &data, const std::string &line) {
  const std::size_t cut = line.find_last_of(' ');
  if (cut == std::string::npos) return false;
  const std::string fen = line.substr(0, cut) + " 0 1";
  const char *r = line.c_str() + cut + 1;
  float result;
  if (std::strcmp(r, "1") == 0) result = 1.0f;
  else if (std::strcmp(r, "0") == 0) result = 0.0f;
  else if (std::strcmp(r, "0.5") == 0) result = 0.5f;
  else return false;
  FenPosition p;
  if (!read_fen(fen.c_str(), p)) return false;
  Board b = p.board;
  count_pieces(b);
  count_pawn_files(b);
  Men men;
  men_from_board(men, b);
  if (in_check(b, p.side_to_move) != 0) return false;
  Leaf leaf;
  quiesce(b, men, p.side_to_move, -30000, 30000, 0, leaf);
  TunedTrace trace;
  tuned_trace(trace, leaf.board, leaf.men, leaf.side);
  Position pos;
  pos.first = static_cast<std::uint32_t>(data.entries.size());
  pos.length = 0;
  for (int i = 0; i < TUNED_WEIGHT_COUNT; ++i)
    if (trace.count[i] != 0) {
      data.entries.push_back({static_cast<std::uint16_t>(i), trace.count[i]});
      ++pos.length;
    }
  pos.phase = static_cast<std::uint8_t>(trace.phase);
  pos.scale = static_cast<std::uint8_t>(trace.scale);
  pos.result = result;
  data.positions.push_back(pos);
  return true;
}

double score_of(const Data &d, const Position &p, const std::vector<double> &w) {
  double mg = 0, eg = 0;
  for (std::uint32_t k = p.first; k < p.first + p.length; ++k) {
    const Entry &e = d.entries[k];
    mg += e.count * w[2 * e.index];
    eg += e.count * w[2 * e.index + 1];
  }
  eg = eg * p.scale / TUNED_SCALE_FULL;
  return (mg * p.phase + eg * (TUNED_PHASE_FULL - p.phase)) / TUNED_PHASE_FULL;
}

inline double logistic(double k, double score) { return 1.0 / (1.0 + std::pow(10.0, -k * score / 400.0)); }

constexpr int THREADS = 4;

// The mean squared error, and with `gradient` set its gradient.
double error(const Data &d, const std::vector<double> &w, double k, std::vector<double> *gradient) {
  const std::size_t n = d.positions.size();
  std::vector<double> errors(THREADS, 0.0);
  std::vector<std::vector<double>> grads(THREADS);
  std::vector<std::thread> threads;
  for (int t = 0; t < THREADS; ++t) {
    threads.emplace_back([&, t] {
      double sum = 0;
      std::vector<double> &g = grads[t];
      if (gradient != nullptr) g.assign(w.size(), 0.0);
      for (std::size_t i = t; i < n; i += THREADS) {
        const Position &p = d.positions[i];
        const double s = score_of(d, p, w);
        const double q = logistic(k, s);
        const double diff = q - p.result;
        sum += diff * diff;
        if (gradient == nullptr) continue;
        const double base = 2 * diff * q * (1 - q) * k * std::log(10.0) / 400.0;
        const double gm = base * p.phase / TUNED_PHASE_FULL;
        const double ge = base * (TUNED_PHASE_FULL - p.phase) / TUNED_PHASE_FULL * p.scale / TUNED_SCALE_FULL;
        for (std::uint32_t e = p.first; e < p.first + p.length; ++e) {
          const Entry &en = d.entries[e];
          g[2 * en.index] += gm * en.count;
          g[2 * en.index + 1] += ge * en.count;
        }
      }
      errors[t] = sum;
    });
  }
  for (auto &th : threads) th.join();
  double total = 0;
  for (double e : errors) total += e;
  if (gradient != nullptr) {
    gradient->assign(w.size(), 0.0);
    for (auto &g : grads)
      for (std::size_t i = 0; i < w.size(); ++i) (*gradient)[i] += g[i] / static_cast<double>(n);
  }
  return total / static_cast<double>(n);
}

void write_table(const char *name, const std::vector<double> &w, long positions, double k, double err) {
  std::FILE *out = std::fopen(name, "w");
  if (out == nullptr) {
    std::fprintf(stderr, "tune_eval: cannot write %s\n", name);
    std::exit(1);
  }
  std::fprintf(out,
               "// The tournament evaluation's weights, middlegame and endgame pairs in\n"
               "// hundredths of a pawn, in the order of TunedTerm (eval/tuned.h). Written by\n"
               "// build/tune_eval (tools/TUNING.md); hand edits are lost at the next fit.\n"
               "// Fitted on %ld positions, K %.3f, mean squared error %.6f.\n"
               "#pragma once\n#include \"eval/tuned.h\"\n\n"
               "inline constexpr TunedWeight TUNED_WEIGHTS[TUNED_WEIGHT_COUNT] = {\n",
               positions, k, err);
  for (int t = 0; t < tuned_term_name_count; ++t) {
    const TunedTermName &term = tuned_term_names[t];
    std::fprintf(out, "    // %s\n", term.name);
    const bool squares = term.count == 32;
    for (int i = 0; i < term.count; ++i) {
      const int at = term.offset + i;
      if (squares && i % 4 == 0) std::fprintf(out, "    /* rank %d */", 8 - i / 4);
      else if (!squares && i % 4 == 0) std::fprintf(out, "    ");
      std::fprintf(out, " {%d, %d},", static_cast<int>(std::lround(w[2 * at])),
                   static_cast<int>(std::lround(w[2 * at + 1])));
      if (i % 4 == 3 || i == term.count - 1) std::fprintf(out, "\n");
    }
  }
  std::fprintf(out, "};\n");
  std::fclose(out);
}

}  // namespace

int main(int argc, char **argv) {
  long max_positions = 1L << 40;
  int epochs = 400;
  double rate = 1.0;
  double lambda = 0.0;
  int a = 1;
  for (; a + 1 < argc && argv[a][0] == '-'; a += 2) {
    if (std::strcmp(argv[a], "-n") == 0) max_positions = std::atol(argv[a + 1]);
    else if (std::strcmp(argv[a], "-e") == 0) epochs = std::atoi(argv[a + 1]);
    else if (std::strcmp(argv[a], "-r") == 0) rate = std::atof(argv[a + 1]);
    else if (std::strcmp(argv[a], "-l") == 0) lambda = std::atof(argv[a + 1]) * 1e-6;
    else break;
  }
  if (argc - a < 2) {
    std::fprintf(stderr, "usage: tune_eval [-n MAX_POSITIONS] [-e EPOCHS] [-r RATE] [-l LAMBDA] OUTPUT.h DATA...\n");
    return 2;
  }
  const char *output = argv[a];
  bench_prepare();
  auto work = std::make_unique<TunedWork>();
  scratch_work = work.get();

  Sets sets;
  Data &data = sets.fit;
  long bad = 0, lines = 0;
  for (int f = a + 1; f < argc; ++f) {
    std::ifstream in(argv[f]);
    if (!in) {
      std::fprintf(stderr, "tune_eval: cannot read %s\n", argv[f]);
      return 1;
    }
    std::string line;
    while (lines < max_positions && std::getline(in, line))
      if (!add_position(++lines % 20 == 0 ? sets.held : data, line)) ++bad;
    std::fprintf(stderr, "%s: %zu positions so far\n", argv[f], data.positions.size());
  }
  if (data.positions.empty()) {
    std::fprintf(stderr, "tune_eval: no positions\n");
    return 1;
  }
  std::fprintf(stderr, "%zu positions (%zu held out, %ld lines left out), %zu counts\n", data.positions.size(),
               sets.held.positions.size(), bad, data.entries.size());

  std::vector<double> w(2 * TUNED_WEIGHT_COUNT);
  for (int i = 0; i < TUNED_WEIGHT_COUNT; ++i) {
    w[2 * i] = TUNED_WEIGHTS[i].mg;
    w[2 * i + 1] = TUNED_WEIGHTS[i].eg;
  }
  // K by a scan, then a finer one around the best.
  double k = 1.0, best = 1e9;
  for (double step : {0.1, 0.01}) {
    const double centre = k;
    for (double x = std::max(step, centre - 10 * step); x <= centre + 10 * step; x += step) {
      const double e = error(data, w, x, nullptr);
      if (e < best) {
        best = e;
        k = x;
      }
    }
  }
  std::fprintf(stderr, "K %.3f, error %.6f\n", k, best);

  const std::vector<double> start = w;
  std::vector<double> m(w.size(), 0.0), v(w.size(), 0.0), g;
  const double beta1 = 0.9, beta2 = 0.999;
  double err = best;
  for (int epoch = 1; epoch <= epochs; ++epoch) {
    err = error(data, w, k, &g);
    // Material is free: the penalty starts at the first piece square.
    for (std::size_t i = 2 * TUNED_PSQT; i < w.size(); ++i) g[i] += 2 * lambda * (w[i] - start[i]);
    for (std::size_t i = 0; i < w.size(); ++i) {
      m[i] = beta1 * m[i] + (1 - beta1) * g[i];
      v[i] = beta2 * v[i] + (1 - beta2) * g[i] * g[i];
      const double mh = m[i] / (1 - std::pow(beta1, epoch)), vh = v[i] / (1 - std::pow(beta2, epoch));
      w[i] -= rate * mh / (std::sqrt(vh) + 1e-12);
    }
    if (epoch % 25 == 0 || epoch == 1)
      std::fprintf(stderr, "epoch %d: error %.6f, held out %.6f\n", epoch, err,
                   sets.held.positions.empty() ? 0.0 : error(sets.held, w, k, nullptr));
    if (epoch % 100 == 0) write_table(output, w, static_cast<long>(data.positions.size()), k, err);
  }
  err = error(data, w, k, nullptr);
  std::fprintf(stderr, "final error %.6f\n", err);
  write_table(output, w, static_cast<long>(data.positions.size()), k, err);
  return 0;
}
