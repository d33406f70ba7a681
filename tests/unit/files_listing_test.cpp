/*
 * Checks the wildcard matcher on pairs of pattern and name, then lists a real temporary folder to
 * see that the matching names come back sorted and without their path.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "io/listing.h"

TEST(FilesListing, WildcardMatch) {
  struct Case { const char *wild, *name; bool match; };
  const Case cases[] = {
      {"*.chs", "game.chs", true},   {"*.chs", "game.chs.bak", false}, {"*.chs", ".chs", true},
      {"*.pgn", "a.PGN", false},     {"g?.epd", "g1.epd", true},       {"g?.epd", "g12.epd", false},
      {"*a*b", "xxaxxb", true},      {"*a*b", "xxbxxa", false},        {"*", "", true},
      {"", "x", false},
  };
  for (const Case &c : cases) EXPECT_EQ(wildcard_match(c.wild, c.name), c.match) << c.wild << " " << c.name;
}

TEST(FilesListing, ListsMatchingFilesSortedWithoutFolders) {
  namespace fs = std::filesystem;
  // The process id in the name keeps parallel runs out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("varnholt_listing_" + std::to_string(getpid()));
  fs::remove_all(dir);
  // The folder's name fits the pattern too, so it can be left out only for being a folder.
  fs::create_directories(dir / "sub.chs");
  for (const char *name : {"b.chs", "a.chs", "c.pgn"}) std::ofstream(dir / name) << "x";
  const auto names = list_matching_files(dir.string() + "/*.chs");
  EXPECT_EQ(names, (std::vector<std::string>{"a.chs", "b.chs"}));
  EXPECT_TRUE(list_matching_files(dir.string() + "/missing/*.chs").empty());
  fs::remove_all(dir);
}
