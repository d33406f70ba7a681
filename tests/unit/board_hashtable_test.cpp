// Transposition table: its size arithmetic, chains, bounds, packed moves and
// the full pool.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include "board/hashtable.h"

namespace {

// Castle, ep and promote stay zero from the value initialisation, so a caller sets them afterwards
// if the move needs them.
MoveRec move(int ff, int fr, int tf, int tr) {
  MoveRec m{};
  m.from_file = ff;
  m.from_row = fr;
  m.to_file = tf;
  m.to_row = tr;
  return m;
}

// Stores with the given keys and class; depth, score and mate fixed.
bool store(HashTable &t, PositionKey key, int state, int score = 10, int result_class = 0,
           const MoveRec *best = nullptr) {
  // The bucket is worked out from the same key that is stored, so a test picks its chain through
  // key A alone. The fixed 3 is the depth and the 0 after the score is the mate value.
  return table_store(t, table_bucket(t, key), best, key, state, 3, score, 0, result_class);
}

HashEntry *find(HashTable &t, PositionKey key, int state) { return table_find(t, table_bucket(t, key), key, state); }

}  // namespace

// The expected figures follow 2^(n+10) / 12 rounded down for buckets and a fifth of that for
// entries: n = 10 gives 1048576 / 12 = 87381 and 87381 / 5 = 17476. From 16 on the size stops
// growing, and zero or less gives nothing.
TEST(HashTable, SizeArithmeticOfTheBudget) {
  struct Case {
    int n;
    std::int32_t buckets, entries;
  } cases[] = {{1, 170, 34}, {10, 87381, 17476}, {14, 1398101, 279620}, {16, 5592405, 1118481},
               {17, 5592405, 1118481}, {0, 0, 0}, {-3, 0, 0}};
  for (const Case &c : cases) {
    TableSize s = table_size(c.n);
    EXPECT_EQ(s.buckets, c.buckets) << c.n;
    EXPECT_EQ(s.entries, c.entries) << c.n;
  }
  HashTable t;
  ASSERT_TRUE(table_create(t, 10));
  EXPECT_EQ(t.bucket_count, 87381);
  EXPECT_EQ(t.capacity, 17476);
  EXPECT_EQ(t.used, 0);
}

TEST(HashTable, SizeZeroMeansNoTable) {
  HashTable t;
  EXPECT_FALSE(table_create(t, 0));
  EXPECT_FALSE(table_exists(t));
  // Both helpers call table_bucket first, so that too has to cope with a table that has no
  // buckets.
  EXPECT_FALSE(store(t, {5, 6}, 0));
  EXPECT_EQ(find(t, {5, 6}, 0), nullptr);
  EXPECT_EQ(t.used, 0);
}

TEST(HashTable, FindNeedsBothKeysAndTheStateCode) {
  HashTable t;
  ASSERT_TRUE(table_create(t, 4));
  const PositionKey key{123456, 789};
  ASSERT_TRUE(store(t, key, 15, 42));
  HashEntry *e = find(t, key, 15);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->score, 42);
  EXPECT_EQ(e->depth, 3);
  EXPECT_EQ(find(t, key, 31), nullptr);            // the other side to move
  EXPECT_EQ(find(t, {123456, 790}, 15), nullptr);  // key B differs
  // Key A chooses the bucket: a key in the same bucket is a different position.
  EXPECT_EQ(find(t, {123456 + t.bucket_count, 789}, 15), nullptr);
  EXPECT_EQ(table_bucket(t, key), 123456 % t.bucket_count);
}

TEST(HashTable, ChainGivesTheNewestOfEqualEntriesAndResetsAge) {
  HashTable t;
  ASSERT_TRUE(table_create(t, 4));
  const PositionKey key{1000, 77};
  const PositionKey neighbour{1000 + t.bucket_count, 78};  // same bucket
  ASSERT_TRUE(store(t, key, 0, 1));
  ASSERT_TRUE(store(t, neighbour, 0, 2));
  ASSERT_TRUE(store(t, key, 0, 3));
  // The stores alternate, so the newest entry for key is not the newest in the bucket: find has to
  // compare keys along the chain, not take the latest arrival.
  ASSERT_TRUE(store(t, neighbour, 0, 4));
  HashEntry *e = find(t, key, 0);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->score, 3);
  EXPECT_EQ(find(t, neighbour, 0)->score, 4);
  // The returned pointer reaches into the table itself, so this ages the stored entry, and the
  // next successful find sets it back to 0.
  e->age = 9;
  EXPECT_EQ(find(t, key, 0)->age, 0);
  // A repeated key takes a further entry instead of replacing the old one: two positions, four
  // entries.
  EXPECT_EQ(t.used, 4);
}

TEST(HashTable, BoundsOfStoreAndUpdate) {
  HashTable t;
  ASSERT_TRUE(table_create(t, 4));
  // store: -1 failed high, 0 exact, anything else failed low
  const int classes[] = {-1, 0, 1, 5};
  const int stored[] = {BOUND_LOWER, BOUND_EXACT, BOUND_UPPER, BOUND_UPPER};
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(store(t, {i, i}, 0, 0, classes[i]));
    EXPECT_EQ(find(t, {i, i}, 0)->bound, stored[i]) << classes[i];
  }
  // update: 0 exact, 1 failed low, anything else failed high
  const int updated[] = {BOUND_LOWER, BOUND_EXACT, BOUND_UPPER, BOUND_LOWER};
  // Store and update agree on -1, 0 and 1; the 5 tells their fallbacks apart, upper bound on store
  // but lower bound here.
  HashEntry *e = find(t, {0, 0}, 0);
  for (int i = 0; i < 4; ++i) {
    table_update(*e, 7, -1, nullptr, classes[i], 6);
    EXPECT_EQ(e->bound, updated[i]) << classes[i];
  }
  EXPECT_EQ(e->score, 7);
  EXPECT_EQ(e->mate, -1);
  EXPECT_EQ(e->depth, 6);
}

TEST(HashTable, BestMoveIsKeptPacked) {
  HashTable t;
  ASSERT_TRUE(table_create(t, 4));
  MoveRec e2e4 = move(4, 6, 4, 4);
  MoveRec castle = move(4, 7, 6, 7);
  castle.castle = 1;
  // A from_file of -1 stands for no move and packs to zero in both fields.
  MoveRec empty = move(-1, 0, 0, 0);
  ASSERT_TRUE(store(t, {1, 1}, 0, 0, 0, &e2e4));
  ASSERT_TRUE(store(t, {2, 2}, 0, 0, 0, &empty));
  HashEntry *a = find(t, {1, 1}, 0);
  // Packed as from_file + 8 * from_row + 64 * to_file + 512 * to_row: 4 + 48 + 256 + 2048 = 2356.
  // The extras value of 1 sets a real move apart from the empty one below.
  EXPECT_EQ(a->move_squares, 2356);
  EXPECT_EQ(a->move_extras, 1);
  HashEntry *b = find(t, {2, 2}, 0);
  EXPECT_EQ(b->move_squares, 0);
  EXPECT_EQ(b->move_extras, 0);

  table_update(*a, 0, 0, nullptr, 0, 1);  // no move: the stored one stays
  EXPECT_EQ(a->move_squares, 2356);
  table_update(*a, 0, 0, &castle, 0, 1);
  // 4 + 56 + 384 + 3584 = 4028; castle = 1 adds 32 to the extras.
  EXPECT_EQ(a->move_squares, 4028);
  EXPECT_EQ(a->move_extras, 33);
}

TEST(HashTable, FullPoolRefusesStoresButFindsAndUpdates) {
  HashTable t;
  ASSERT_TRUE(table_create(t, 1));
  ASSERT_EQ(t.capacity, 34);
  for (int i = 0; i < 34; ++i) ASSERT_TRUE(store(t, {i, 100 + i}, 0, i));
  EXPECT_EQ(t.used, 34);
  // With 170 buckets, key 500 falls in bucket 160, which is still empty, so the refusal comes from
  // the used-up pool and not from a long chain.
  EXPECT_FALSE(store(t, {500, 600}, 0));
  EXPECT_FALSE(store(t, {501, 601}, 0));
  EXPECT_EQ(t.used, 34);
  EXPECT_EQ(find(t, {500, 600}, 0), nullptr);
  for (int i = 0; i < 34; ++i) {
    HashEntry *e = find(t, {i, 100 + i}, 0);
    ASSERT_NE(e, nullptr) << i;
    EXPECT_EQ(e->score, i);
  }
  // An update rewrites the entry in place and needs no free one.
  table_update(*find(t, {33, 133}, 0), -5, 0, nullptr, 0, 9);
  EXPECT_EQ(find(t, {33, 133}, 0)->score, -5);

  table_destroy(t);
  EXPECT_FALSE(table_exists(t));
  EXPECT_EQ(t.used, 0);
  EXPECT_EQ(find(t, {1, 101}, 0), nullptr);
  // A new table starts empty.
  ASSERT_TRUE(table_create(t, 1));
  EXPECT_EQ(find(t, {1, 101}, 0), nullptr);
}

#if !defined(__SANITIZE_ADDRESS__)
namespace {
// Under a 32 MB address-space limit the 64 MB table cannot be had.
[[noreturn]] void create_with_little_memory() {
  rlimit limit{};
  // Lowering the hard limit too binds the whole process for good, so this may only run in the
  // child of a death test.
  limit.rlim_cur = limit.rlim_max = 32u << 20;
  setrlimit(RLIMIT_AS, &limit);
  HashTable t;
  const bool made = table_create(t, 16);
  // Exit code 0 needs all three to fail: creation, the existence check and a store.
  std::_Exit(made || table_exists(t) || store(t, {1, 1}, 0) ? 1 : 0);
}
}  // namespace

// Memory that cannot be had leaves the search without a table, not a crash.
TEST(HashTableDeathTest, RefusedMemoryMeansNoTable) {
  // The threadsafe style runs the test binary afresh for the child instead of carrying on from a
  // bare fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(create_with_little_memory(), testing::ExitedWithCode(0), "");
}
#endif
