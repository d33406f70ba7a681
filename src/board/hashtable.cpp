// The transposition table's sizing, allocation and its find, store and update.
#include "board/hashtable.h"

#include <cstdlib>

TableSize table_size(int n) {
  if (n <= 0) return {};
  if (n > HASH_SIZE_MAX) n = HASH_SIZE_MAX;
  // The budget counts 4 bytes per bucket head and 40 per entry, as the table
  // was first laid out; the counts stay those figures whatever sizeof says.
  const std::int64_t bytes = std::int64_t{1} << (n + 10);
  const std::int64_t buckets = bytes / 12;
  const std::int64_t entries = (bytes - 4 * buckets) / 40;
  return {static_cast<std::int32_t>(buckets), static_cast<std::int32_t>(entries)};
}

bool table_create(HashTable &t, int n) {
  table_destroy(t);
  const TableSize size = table_size(n);
  if (size.entries <= 0) return false;
  // calloc hands out zeroed blocks: every bucket starts empty. A refused block
  // leaves no table, and the search runs without one.
  t.heads.reset(static_cast<std::int32_t *>(std::calloc(static_cast<std::size_t>(size.buckets),
                                                        sizeof(std::int32_t))));
  t.pool.reset(static_cast<HashEntry *>(std::calloc(static_cast<std::size_t>(size.entries), sizeof(HashEntry))));
  if (!t.heads || !t.pool) {
    table_destroy(t);
    return false;
  }
  t.bucket_count = size.buckets;
  t.capacity = size.entries;
  t.used = 0;
  return true;
}

void table_destroy(HashTable &t) {
  t.heads.reset();
  t.pool.reset();
  t.bucket_count = 0;
  t.capacity = 0;
  t.used = 0;
  t.recycles = false;
  t.cursor = 0;
}

void table_age(HashTable &t) {
  for (std::int32_t i = 0; i < t.used; ++i) {
    HashEntry &e = t.pool[static_cast<std::size_t>(i)];
    if (e.age < 1000) ++e.age;
  }
  t.recycles = true;
}

namespace {

// Looks over the next few pool entries for one no search since the last
// ageing has touched, preferring the shallowest and then the oldest, and
// takes it out of its bucket's chain. -1 when there is none among them.
std::int32_t take_old_entry(HashTable &t) {
  constexpr std::int32_t WINDOW = 16;
  std::int32_t victim = -1;
  int victim_worth = 0;
  for (std::int32_t k = 0; k < WINDOW; ++k) {
    const std::int32_t i = (t.cursor + k) % t.capacity;
    const HashEntry &e = t.pool[static_cast<std::size_t>(i)];
    if (e.age == 0) continue;
    const int worth = 4 * e.depth - e.age;  // deep and recent entries are worth more
    if (victim < 0 || worth < victim_worth) {
      victim = i;
      victim_worth = worth;
    }
  }
  t.cursor = (t.cursor + WINDOW) % t.capacity;
  if (victim < 0) return -1;
  const HashEntry &e = t.pool[static_cast<std::size_t>(victim)];
  std::int32_t *link = &t.heads[e.key_a % static_cast<std::uint32_t>(t.bucket_count)];
  while (*link != 0 && *link != victim + 1) link = &t.pool[static_cast<std::size_t>(*link - 1)].next;
  if (*link == victim + 1) *link = e.next;
  return victim;
}

}  // namespace

std::int32_t table_bucket(const HashTable &t, const PositionKey &key) {
  if (!table_exists(t)) return -1;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(key.a) % static_cast<std::uint32_t>(t.bucket_count));
}

HashEntry *table_find(HashTable &t, std::int32_t bucket, const PositionKey &key, int state) {
  if (!table_exists(t) || bucket < 0 || bucket >= t.bucket_count) return nullptr;
  const auto key_a = static_cast<std::uint32_t>(key.a);
  const auto code = static_cast<std::uint16_t>(state);
  for (std::int32_t link = t.heads[static_cast<std::size_t>(bucket)]; link != 0;) {
    HashEntry &e = t.pool[static_cast<std::size_t>(link - 1)];
    if (e.key_a == key_a && e.state == code && e.key_b == key.b) {
      e.age = 0;
      return &e;
    }
    link = e.next;
  }
  return nullptr;
}

bool table_store(HashTable &t, std::int32_t bucket, const MoveRec *best, const PositionKey &key, int state,
                 int depth, int score, int mate, int result_class) {
  if (!table_exists(t) || bucket < 0 || bucket >= t.bucket_count) return false;
  std::int32_t index = t.used;
  if (index >= t.capacity) {
    if (!t.recycles) return false;
    index = take_old_entry(t);
    if (index < 0) return false;
  } else {
    ++t.used;
  }
  HashEntry &e = t.pool[static_cast<std::size_t>(index)];
  e.key_a = static_cast<std::uint32_t>(key.a);
  e.key_b = key.b;
  e.state = static_cast<std::uint16_t>(state);
  e.depth = static_cast<std::int16_t>(depth);
  e.score = score;
  e.mate = static_cast<std::int16_t>(mate);
  e.bound = result_class == -1 ? BOUND_LOWER : result_class == 0 ? BOUND_EXACT : BOUND_UPPER;
  const PackedMove packed = pack_move(best);  // 0 and 0 for none or a negative from file
  e.move_squares = packed.squares;
  e.move_extras = static_cast<std::uint16_t>(packed.extras);
  e.age = 0;
  std::int32_t &head = t.heads[static_cast<std::size_t>(bucket)];
  e.next = head;
  head = index + 1;
  return true;
}

void table_update(HashEntry &e, int score, int mate, const MoveRec *best, int result_class, int depth) {
  e.score = score;
  e.mate = static_cast<std::int16_t>(mate);
  e.depth = static_cast<std::int16_t>(depth);
  e.bound = result_class == 0 ? BOUND_EXACT : result_class == 1 ? BOUND_UPPER : BOUND_LOWER;
  if (best != nullptr) {
    const PackedMove packed = pack_move(best);
    e.move_squares = packed.squares;
    e.move_extras = static_cast<std::uint16_t>(packed.extras);
  }
  e.age = 0;
}
