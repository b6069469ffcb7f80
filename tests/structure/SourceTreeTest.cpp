// The house rules of the source tree, checked on the tree itself: no include circles between
// files, pages that do not reach into each other, libraries without the desktop toolkit, and
// type names in the project's own words.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path Root = SHORELINE_SOURCE_DIR;
const std::vector<std::string> LibraryFolders = {"common",   "platform", "generator",
                                                 "mapfiles", "tilesets", "spritegen"};

// Paths relative to the root, with forward slashes.
std::string pathInTree(const fs::path& path) {
  return fs::relative(path, Root).generic_string();
}

std::vector<std::string> sourcesUnder(const std::string& folder) {
  std::vector<std::string> files;
  if (!fs::is_directory(Root / folder)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(Root / folder)) {
    const std::string ext = entry.path().extension().string();
    if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(pathInTree(entry.path()));
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::string> sourcesUnder(const std::vector<std::string>& folders) {
  std::vector<std::string> files;
  for (const std::string& folder : folders) {
    const std::vector<std::string> more = sourcesUnder(folder);
    files.insert(files.end(), more.begin(), more.end());
  }
  return files;
}

std::vector<std::string> programSources() {
  std::vector<std::string> folders = LibraryFolders;
  folders.insert(folders.end(), {"cli", "shell"});
  return sourcesUnder(folders);
}

std::string readFile(const std::string& file) {
  std::ifstream in(Root / file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Include {
  std::string name;  // as written
  bool quoted = false;
};

std::vector<Include> includesOf(const std::string& file) {
  static const std::regex line(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
  std::vector<Include> found;
  std::istringstream text(readFile(file));
  for (std::string l; std::getline(text, l);) {
    std::smatch m;
    if (std::regex_search(l, m, line)) found.push_back({m[2].str(), m[1].str() == "\""});
  }
  return found;
}

// The file a quoted include names, the way the build finds it: beside the including file, then
// from the root, then from shell/ for the desktop app. Empty for a header outside the tree.
std::string resolve(const std::string& from, const std::string& name) {
  std::vector<fs::path> candidates = {fs::path(from).parent_path() / name, fs::path(name)};
  if (from.rfind("shell/", 0) == 0) candidates.push_back(fs::path("shell") / name);
  for (const fs::path& candidate : candidates)
    if (fs::is_regular_file(Root / candidate)) return pathInTree(Root / candidate);
  return {};
}

// A module is a header with its .cpp of the same name (or a .cpp alone).
std::string moduleOf(const std::string& file) {
  return fs::path(file).replace_extension().generic_string();
}

using Graph = std::map<std::string, std::set<std::string>>;

Graph moduleGraph(const std::vector<std::string>& files) {
  Graph graph;
  for (const std::string& file : files)
    for (const Include& include : includesOf(file)) {
      if (!include.quoted) continue;
      const std::string target = resolve(file, include.name);
      if (!target.empty() && moduleOf(target) != moduleOf(file))
        graph[moduleOf(file)].insert(moduleOf(target));
    }
  return graph;
}

// Every circle, as the path from a module back to itself, found by a depth-first search.
std::vector<std::string> circlesOf(const Graph& graph) {
  std::vector<std::string> circles;
  std::map<std::string, int> state;  // 1 on the path, 2 done
  std::vector<std::string> path;
  std::function<void(const std::string&)> visit = [&](const std::string& module) {
    state[module] = 1;
    path.push_back(module);
    if (auto it = graph.find(module); it != graph.end())
      for (const std::string& next : it->second) {
        if (state[next] == 1) {
          std::string circle;
          for (auto p = std::find(path.begin(), path.end(), next); p != path.end(); ++p)
            circle += *p + " -> ";
          circles.push_back(circle + next);
        } else if (state[next] == 0) {
          visit(next);
        }
      }
    path.pop_back();
    state[module] = 2;
  };
  for (const auto& [module, targets] : graph)
    if (state[module] == 0) visit(module);
  return circles;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += "\n  " + line;
  return text;
}

// The page folder of a file under shell/pages/, else empty.
std::string pageOf(const std::string& file) {
  static const std::regex page(R"(^shell/pages/([^/]+)/)");
  std::smatch m;
  return std::regex_search(file, m, page) ? m[1].str() : std::string();
}

}  // namespace

TEST(SourceTree, TheCircleFinderSeesACircleAndNoneInAChain) {
  EXPECT_EQ(circlesOf({{"a", {"b"}}, {"b", {"c"}}, {"c", {"a"}}}),
            std::vector<std::string>{"a -> b -> c -> a"});
  EXPECT_TRUE(circlesOf({{"a", {"b", "c"}}, {"b", {"c"}}}).empty());
}

TEST(SourceTree, NoIncludeCircleBetweenFiles) {
  const std::vector<std::string> files = programSources();
  ASSERT_GT(files.size(), 100u) << "the sources were not found under " << Root;
  const std::vector<std::string> circles = circlesOf(moduleGraph(files));
  EXPECT_TRUE(circles.empty()) << "include circles:" << joined(circles);
}

TEST(SourceTree, EveryQuotedIncludeNamesAFileOfTheTree) {
  std::vector<std::string> unresolved;
  for (const std::string& file : programSources())
    for (const Include& include : includesOf(file))
      if (include.quoted && resolve(file, include.name).empty())
        unresolved.push_back(file + ": " + include.name);
  EXPECT_TRUE(unresolved.empty())
      << "includes that name no file beside the includer, from the root or from shell/:"
      << joined(unresolved);
}

TEST(SourceTree, APageFolderUsesNoOtherPageFolder) {
  std::vector<std::string> reaches;
  for (const std::string& file : sourcesUnder("shell"))
    for (const Include& include : includesOf(file)) {
      const std::string target = include.quoted ? resolve(file, include.name) : std::string();
      const std::string from = pageOf(file), to = pageOf(target);
      if (!to.empty() && to != from) reaches.push_back(file + " includes " + target);
    }
  EXPECT_TRUE(reaches.empty()) << "pages talk through the workspace and the frame's signals:"
                               << joined(reaches);
}

TEST(SourceTree, TheLibrariesUseNeitherQtNorAFrontEnd) {
  std::vector<std::string> uses;
  for (const std::string& folder : LibraryFolders)
    for (const std::string& file : sourcesUnder(folder))
      for (const Include& include : includesOf(file)) {
        const std::string target = include.quoted ? resolve(file, include.name) : std::string();
        const bool qt = !include.quoted && include.name.rfind("Q", 0) == 0;
        if (qt || target.rfind("shell/", 0) == 0 || target.rfind("cli/", 0) == 0)
          uses.push_back(file + ": " + include.name);
      }
  EXPECT_TRUE(uses.empty()) << "the libraries reach the user only through Host:" << joined(uses);
}

TEST(SourceTree, TypeAndFileNamesAreTheProjectsOwnWords) {
  // Names start with a capital and carry no prefix letter before it (Tileset, not TTileset).
  static const std::regex declaration(
      R"(^\s*(?:(?:class|struct|enum class|enum struct)\s+([A-Za-z_]\w*)\s*(?::(?!:)|[{;]|final|$)|using\s+([A-Za-z_]\w*)\s*=))");
  static const std::regex foreign(R"(^(?:T[A-Z]|[a-z]))");
  std::vector<std::string> names;
  std::vector<std::string> files = programSources();
  const std::vector<std::string> tests = sourcesUnder("tests");
  files.insert(files.end(), tests.begin(), tests.end());
  for (const std::string& file : files)
    if (std::regex_search(fs::path(file).stem().string(), foreign)) names.push_back(file);
  // The bench and fuzz programs are named in lower case; their types follow the rule.
  const std::vector<std::string> programs = sourcesUnder(std::vector<std::string>{"bench", "fuzz"});
  files.insert(files.end(), programs.begin(), programs.end());
  for (const std::string& file : files) {
    std::istringstream text(readFile(file));
    for (std::string line; std::getline(text, line);) {
      std::smatch m;
      if (!std::regex_search(line, m, declaration)) continue;
      const std::string name = m[1].matched ? m[1].str() : m[2].str();
      if (std::regex_search(name, foreign)) names.push_back(file + ": " + name);
    }
  }
  EXPECT_TRUE(names.empty()) << "names that do not say what they are in the project's words:"
                             << joined(names);
}
