// Key tables drawn from the process-wide generator and the keys computed from
// scratch: sums, not exclusive-ors, with no incremental update.
#include "board/keys.h"

#include "board/random.h"

namespace {

// The same draw as init_keys from a generator seeded with 1, made at compile time.
constexpr KeyTables fixed_key_tables() {
  KeyTables t;
  std::uint32_t next = 1;
  auto draw = [&next] {
    next = next * 1103515245u + 12345u;
    return static_cast<std::int32_t>((next / 65536u) % 32768u);
  };
  for (std::size_t square = 0; square < 64; ++square) {
    for (std::size_t code = 0; code < KEY_CODES; ++code) t.a[square * KEY_CODES + code] = draw() % 10000000;
    for (std::size_t code = 0; code < KEY_CODES; ++code) t.b[square * KEY_CODES + code] = draw() % 10000;
  }
  return t;
}

}  // namespace

KeyTables key_tables = fixed_key_tables();

void init_keys() {
  for (int square = 0; square < 64; ++square) {
    for (int code = 0; code < KEY_CODES; ++code)
      key_tables.a[static_cast<std::size_t>(square * KEY_CODES + code)] = random_next() % 10000000;
    for (int code = 0; code < KEY_CODES; ++code)
      key_tables.b[static_cast<std::size_t>(square * KEY_CODES + code)] = random_next() % 10000;
  }
}

PositionKey board_key(const Board &b) {
  PositionKey key;
  for (int square = 0; square < 64; ++square) {
    const std::int32_t code = b.sq[square];
    // Codes outside -6..6 are not pieces; they have no table entry.
    if (code == 0 || code < -6 || code > 6) continue;
    const auto index = static_cast<std::size_t>(square * KEY_CODES + code + 6);
    key.a += key_tables.a[index];
    key.b += key_tables.b[index];
  }
  return key;
}

int state_code(const CastleRights &rights, int side) {
  return 16 * (side - 1) + (rights.flag[0] != 0 ? 1 : 0) + (rights.flag[1] != 0 ? 2 : 0) +
         (rights.flag[2] != 0 ? 4 : 0) + (rights.flag[3] != 0 ? 8 : 0);
}

KeyedPosition position_key(const Board &b, const CastleRights &rights, int side) {
  return {board_key(b), state_code(rights, side)};
}
