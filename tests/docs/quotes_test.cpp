// The code in the documents is quoted from the sources that the build compiles, so that it cannot
// go stale. A quote is a fenced block right below a line "<!-- from PATH -->", PATH being relative
// to the project's folder, and it must be a run of whole lines of that file, indented alike.

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/files.h"
#include "platform/base/strings.h"

namespace {

namespace fs = std::filesystem;

const fs::path Root = TIDEWELL_SOURCE_DIR;

struct Quote {
  std::string Where;  // The document and the line of the fence.
  std::string Language;
  std::optional<fs::path> Source;
  std::vector<std::string> Lines;
};

std::vector<std::string> LinesOf(const fs::path& file) {
  const std::string text = Base::ReadFile(file);
  std::vector<std::string> lines;
  for (const std::string_view line : Base::Split(text, '\n')) lines.emplace_back(line);
  return lines;
}

std::string_view Trimmed(std::string_view line) {
  return line.substr(std::min(line.find_first_not_of(' '), line.size()));
}

std::vector<Quote> BlocksIn(const fs::path& document) {
  const std::vector<std::string> lines = LinesOf(document);
  std::vector<Quote> blocks;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view fence = Trimmed(lines[i]);
    if (!fence.starts_with("```") || fence.size() == 3) continue;
    const std::size_t indent = lines[i].size() - fence.size();
    Quote& block = blocks.emplace_back();
    block.Where = document.filename().string() + ":" + std::to_string(i + 1);
    block.Language = fence.substr(3);
    const std::string_view mark = i > 0 ? Trimmed(lines[i - 1]) : "";
    if (mark.starts_with("<!-- from ") && mark.ends_with(" -->")) {
      block.Source = Root / mark.substr(10, mark.size() - 14);
    }
    while (++i < lines.size() && Trimmed(lines[i]) != "```") {
      block.Lines.push_back(lines[i].substr(std::min(indent, lines[i].size())));
    }
  }
  return blocks;
}

// Whether the lines stand one after the other in the file, each with the same indentation added.
bool IsQuotedFrom(const std::vector<std::string>& quote, const std::vector<std::string>& file) {
  if (quote.empty()) return false;
  for (std::size_t start = 0; start + quote.size() <= file.size(); ++start) {
    const std::size_t at = file[start].find(quote[0]);
    if (at == std::string::npos || file[start].find_first_not_of(' ') < at) continue;
    const std::string indent = file[start].substr(0, at);
    bool matches = true;
    for (std::size_t i = 0; i < quote.size() && matches; ++i) {
      const std::string& line = file[start + i];
      matches = quote[i].empty() ? line.find_first_not_of(' ') == std::string::npos
                                 : line == indent + quote[i];
    }
    if (matches) return true;
  }
  return false;
}

std::vector<fs::path> Documents() {
  std::vector<fs::path> documents = {Root / "README.md"};
  for (const fs::directory_entry& entry : fs::directory_iterator(Root / "docs")) {
    if (entry.path().extension() == ".md") documents.push_back(entry.path());
  }
  return documents;
}

TEST(Quotes, EveryBlockOfCodeIsQuotedWordForWordFromItsSource) {
  int quotes = 0;
  for (const fs::path& document : Documents()) {
    for (const Quote& block : BlocksIn(document)) {
      if (!block.Source) {
        EXPECT_THAT(block.Language, testing::Not(testing::AnyOf("cpp", "cmake")))
            << block.Where << " has code that is not quoted";
        continue;
      }
      ASSERT_TRUE(fs::is_regular_file(*block.Source)) << block.Where << ": " << *block.Source;
      EXPECT_TRUE(IsQuotedFrom(block.Lines, LinesOf(*block.Source)))
          << block.Where << " differs from " << block.Source->lexically_relative(Root);
      ++quotes;
    }
  }
  EXPECT_GT(quotes, 0);
}

}  // namespace
