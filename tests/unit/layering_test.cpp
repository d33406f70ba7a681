// The folders of src/ include one another only as the README's layout table
// allows, and forward-declare no record of a folder they may not include.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Folder -> the other folders it may include; "*" stands for every folder.
using Table = std::map<std::string, std::set<std::string>>;

// The rows of the layout table: "| `src/NAME` | what it holds | `a`, `b` |".
Table read_table(const std::string &readme) {
  Table table;
  std::istringstream lines(readme);
  std::string line;
  const std::regex row(R"(^\| `src/(\w+)` \|.*\| ([^|]*) \|\s*$)");
  const std::regex name("`(\\w+)`");
  while (std::getline(lines, line)) {
    std::smatch m;
    if (!std::regex_match(line, m, row)) continue;
    std::set<std::string> &allowed = table[m[1]];
    const std::string cell = m[2];
    if (cell.find("every folder") != std::string::npos) allowed.insert("*");
    for (std::sregex_iterator it(cell.begin(), cell.end(), name), end; it != end; ++it) allowed.insert((*it)[1]);
  }
  return table;
}

std::string read_text(const fs::path &path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool source_file(const fs::path &p) { return p.extension() == ".h" || p.extension() == ".cpp"; }

// The folder of `path` below `src`, or "" when it lies outside or directly in it.
std::string folder_of(const fs::path &src, const fs::path &path) {
  const fs::path relative = fs::weakly_canonical(path).lexically_relative(fs::weakly_canonical(src));
  if (relative.empty() || *relative.begin() == ".." || std::next(relative.begin()) == relative.end()) return "";
  return relative.begin()->string();
}

bool may_include(const Table &table, const std::string &from, const std::string &to) {
  if (from == to) return true;
  const auto row = table.find(from);
  return row != table.end() && (row->second.count("*") != 0 || row->second.count(to) != 0);
}

// Every include of a header under `src` (in quotes or angle brackets, by its
// folder path or relative to the including file) and every forward
// declaration of a record that a header of another folder defines, when the
// table does not allow it; and every folder the table has no row for.
std::vector<std::string> layering_faults(const fs::path &src, const Table &table) {
  std::vector<fs::path> files;
  for (const auto &entry : fs::recursive_directory_iterator(src))
    if (entry.is_regular_file() && source_file(entry.path())) files.push_back(entry.path());
  std::sort(files.begin(), files.end());

  const std::regex include_line(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
  const std::regex definition(R"(^\s*(?:struct|class|union|enum(?:\s+class|\s+struct)?)\s+(\w+)\s*(?:final\s*)?[:{])");
  const std::regex declaration(R"(^\s*(?:struct|class|union|enum(?:\s+class|\s+struct)?)\s+(\w+)\s*(?::[^;{]*)?;)");

  // Which folders' headers define each record.
  std::map<std::string, std::set<std::string>> owners;
  for (const fs::path &file : files) {
    if (file.extension() != ".h") continue;
    std::istringstream lines(read_text(file));
    std::string line;
    std::smatch m;
    while (std::getline(lines, line))
      if (std::regex_search(line, m, definition)) owners[m[1]].insert(folder_of(src, file));
  }

  std::vector<std::string> faults;
  std::set<std::string> unknown;
  for (const fs::path &file : files) {
    const std::string from = folder_of(src, file);
    const std::string where = fs::path(file).lexically_relative(src.parent_path()).string();
    if (table.count(from) == 0) unknown.insert(from.empty() ? where : from);
    std::istringstream lines(read_text(file));
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
      std::smatch m;
      const std::string at = where + ":" + std::to_string(number) + ": ";
      if (std::regex_search(line, m, include_line)) {
        for (const fs::path &target : {file.parent_path() / m[1].str(), src / m[1].str()}) {
          if (!fs::is_regular_file(target)) continue;
          const std::string to = folder_of(src, target);
          if (!may_include(table, from, to)) faults.push_back(at + from + " includes " + to + ": " + line);
          break;
        }
      } else if (std::regex_search(line, m, declaration)) {
        const auto owner = owners.find(m[1]);
        if (owner == owners.end() || owner->second.count(from) != 0) continue;
        for (const std::string &to : owner->second)
          if (!may_include(table, from, to)) faults.push_back(at + from + " declares " + to + "'s " + m[1].str());
      }
    }
  }
  for (const std::string &folder : unknown) faults.push_back(folder + ": no row in the layout table");
  return faults;
}

std::string joined(const std::vector<std::string> &faults) {
  std::string text;
  for (const std::string &f : faults) text += f + "\n";
  return text;
}

}  // namespace

TEST(Layering, SourcesKeepTheTable) {
  const fs::path root = VARNHOLT_SOURCE_DIR;
  const Table table = read_table(read_text(root / "README.md"));
  // The table names every layer, with io at the bottom and front at the top.
  for (const char *folder : {"io", "board", "eval", "book", "search", "files", "front"})
    EXPECT_EQ(table.count(folder), 1u) << folder;
  EXPECT_TRUE(table.at("io").empty());
  EXPECT_EQ(table.at("front"), std::set<std::string>{"*"});
  EXPECT_EQ(joined(layering_faults(root / "src", table)), "");
}

TEST(Layering, UpwardIncludesAndDeclarationsAreFound) {
  std::string pattern = (fs::temp_directory_path() / "varnholt-layers-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path src = fs::path(pattern) / "src";
  const std::map<std::string, std::string> sources = {
      {"io/input.h", "#pragma once\n#include <cstdio>\n"},
      {"board/board.h", "#pragma once\n#include \"io/input.h\"\nstruct Board {\n  int sq[64];\n};\n"},
      {"front/state.h", "#pragma once\nstruct GameState {};\nenum class Mode : int { a };\n"},
      {"board/rules.cpp",
       "#include \"board/board.h\"\n"
       "#include \"front/state.h\"\n"       // upward, by folder path
       "#include <front/state.h>\n"         // upward, in angle brackets
       "#include \"../front/state.h\"\n"    // upward, relative
       "#include <vector>\n"
       "struct GameState;\n"                // a record of a folder board may not include
       "enum class Mode : int;\n"
       "struct Board;\n"},                  // its own folder's: allowed
      {"io/read.cpp", "#include \"board/board.h\"\n"},
      {"front/chess.cpp", "#include \"board/board.h\"\n#include \"front/state.h\"\nstruct Board;\n"},
      {"extra/thing.h", "#pragma once\n"},
  };
  for (const auto &[name, text] : sources) {
    fs::create_directories((src / name).parent_path());
    std::ofstream(src / name) << text;
  }
  const Table table = read_table(
      "| Folder | Holds | May include |\n|---|---|---|\n"
      "| `src/io` | terminal | the standard library and POSIX only |\n"
      "| `src/board` | rules | `io` |\n"
      "| `src/front` | the console | every folder |\n");
  EXPECT_EQ(joined(layering_faults(src, table)),
            "src/board/rules.cpp:2: board includes front: #include \"front/state.h\"\n"
            "src/board/rules.cpp:3: board includes front: #include <front/state.h>\n"
            "src/board/rules.cpp:4: board includes front: #include \"../front/state.h\"\n"
            "src/board/rules.cpp:6: board declares front's GameState\n"
            "src/board/rules.cpp:7: board declares front's Mode\n"
            "src/io/read.cpp:1: io includes board: #include \"board/board.h\"\n"
            "extra: no row in the layout table\n");
  fs::remove_all(pattern);
}
