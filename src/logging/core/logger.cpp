/*
 * Filters messages, builds a line from each one that passes and delivers it to the output
 * handlers. Log asks Passes, then Write chooses a workspace and holds on to the current pipeline
 * while Run formats and delivers. Formatters and handlers are changed through EditPipeline, which
 * copies a pipeline that a line is still using, so the lists being iterated stay as they are.
 * Changes to levels or categories must end in UpdatePassable, or the inline test in ILogger would
 * drop messages that Passes now accepts.
 */
#include "logging/core/logger.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "platform/base/immortal.h"
#include "platform/base/scope_exit.h"
#include "platform/base/unicode.h"

namespace Corvay::Logging {
namespace {

// Remembers the names of enumeration values.
class NameLookup {
 public:
  // The view points into the map. Entries are never erased and map nodes do not move, so it stays
  // valid when later names are added.
  std::string_view NameOf(Category value) {
    const Key key(value.Value(), &value.Type());
    const auto known = _names.find(key);
    return known != _names.end() ? known->second : Add(key, value);
  }

 private:
  // Addresses compare faster than types. A type that has two of them merely gets two entries.
  using Key = std::pair<std::int32_t, const std::type_info*>;

  [[gnu::cold]] const std::string& Add(Key key, Category value) {
    return _names.emplace(key, value.ToString()).first->second;
  }

  std::map<Key, std::string> _names;
};

// What it takes to build one line.
struct Workspace {
  std::string Text;
  std::string Line;
  NameLookup LogLevelLookup;
  NameLookup LogCategoryLookup;
};

struct CachedWorkspace : Workspace {
  CachedWorkspace() {
    Text.reserve(1024);
    Line.reserve(1024);
  }

  const std::thread::id ThreadId = std::this_thread::get_id();
  // Set while a line is under construction. A formatter or handler that logs in the meantime then
  // gets a workspace of its own, and does not overwrite Line.
  bool IsInUse = false;
};

// Takes up to `count` characters off the front of the text, or all of it for a count below 1.
std::string_view PopPiece(std::string_view& text, int count) {
  // The size is in bytes and a character takes at least one, so a text of no more than `count`
  // bytes fits whole. Otherwise characters are counted: with a count of 3, the six UTF-8 bytes of
  // "héllo" give "hél", which is four bytes, and leave "lo".
  if (count < 1 || count >= std::ssize(text)) return std::exchange(text, {});
  const std::string_view whole = text;
  for (; count > 0 && !text.empty(); --count) Base::PopCodePoint(text);
  return whole.substr(0, whole.size() - text.size());
}

}  // namespace

struct Logger::Pipeline {
  struct Output {
    std::shared_ptr<ILogOutputHandler> Handler;
    bool IsChunked;
  };

  void Run(Workspace& workspace, Logging::LogLevel level, Category category, const Message& message,
           const Context& context) const {
    // Comes before the formatters, so that a missing message raises its error before any of them
    // has run.
    const std::string_view text = message.Text(workspace.Text);
    const std::string_view levelName = workspace.LogLevelLookup.NameOf(level);
    const std::string_view categoryName = workspace.LogCategoryLookup.NameOf(category);

    workspace.Line.clear();
    for (const auto& formatter : Formatters) {
      formatter->Format(levelName, categoryName, workspace.Line, context);
    }
    workspace.Line += text;
    Deliver(level, category, workspace.Line, context);
  }

  void Deliver(Logging::LogLevel level, Category category, std::string_view line,
               Context context) const {
    for (const auto& [handler, isChunked] : Outputs) {
      if (!isChunked) {
        handler->OnLogMessage(level, category, line, context);
        continue;
      }
      // With a limit of 4, a line of ten ASCII characters arrives as pieces of 4, 4 and 2.
      for (std::string_view rest = line; !rest.empty();) {
        handler->OnLogMessage(level, category, PopPiece(rest, *MaxLogLength), context);
      }
    }
  }

  std::vector<std::shared_ptr<ILogFormatter>> Formatters;
  std::vector<Output> Outputs;
  // All copies share it, because a new length applies from the very next piece.
  std::shared_ptr<int> MaxLogLength = std::make_shared<int>(std::numeric_limits<int>::max());
};

Logger::Logger() : _pipeline(std::make_shared<Pipeline>()) { UpdatePassable(); }

void Logger::SetLogLevel(Logging::LogLevel logLevel) {
  _logLevel = logLevel;
  UpdatePassable();
}

void Logger::SetLogCategories(std::int32_t mask) {
  _logCategories = mask;
  UpdatePassable();
}

int Logger::MaxLogLength() const { return *_pipeline->MaxLogLength; }

void Logger::SetMaxLogLength(int length) { *_pipeline->MaxLogLength = length; }

ILogger& Logger::AddFormatter(std::shared_ptr<ILogFormatter> formatter) {
  if (!formatter) throw std::invalid_argument("There is no formatter to add.");
  auto& formatters = EditPipeline().Formatters;
  // The search needs a sorted list, which inserting at this place preserves as long as priorities
  // stay constant. Equal priorities keep the order of addition: a new 10 goes between the 10 and
  // the 20 of {10, 20}.
  const auto place =
      std::ranges::upper_bound(formatters, formatter->Priority(), {}, &ILogFormatter::Priority);
  formatters.insert(place, std::move(formatter));
  return *this;
}

void Logger::RemoveFormatter(const std::shared_ptr<ILogFormatter>& formatter) {
  auto& formatters = EditPipeline().Formatters;
  const auto found = std::ranges::find(formatters, formatter);
  if (found != formatters.end()) formatters.erase(found);
}

ILogger& Logger::AddOutputHandler(std::shared_ptr<ILogOutputHandler> outputHandler) {
  if (!outputHandler) throw std::invalid_argument("There is no output handler to add.");
  // Found out once here, before the pointer is moved away, so that Deliver needs no cast for each
  // line.
  const bool isChunked = dynamic_cast<IChunkedLogOutputHandler*>(outputHandler.get()) != nullptr;
  EditPipeline().Outputs.push_back({std::move(outputHandler), isChunked});
  return *this;
}

void Logger::RemoveOutputHandler(const std::shared_ptr<ILogOutputHandler>& outputHandler) {
  auto& outputs = EditPipeline().Outputs;
  const auto found = std::ranges::find(outputs, outputHandler, &Pipeline::Output::Handler);
  if (found != outputs.end()) outputs.erase(found);
}

void Logger::SetCategorySpecificLogLevel(Category category, Logging::LogLevel logLevel) {
  _categorySpecificLogLevels[category.Value()] = logLevel;
  UpdatePassable();
}

void Logger::UnsetCategorySpecificLogLevel(Category category) {
  _categorySpecificLogLevels.erase(category.Value());
  UpdatePassable();
}

// The inline test has one threshold for all categories, so it must take the lowest in use. With a
// general level of Warn and one category at Debug, an Info message of another category gets past
// that test, and Passes rejects it.
void Logger::UpdatePassable() {
  Logging::LogLevel lowest = _logLevel;
  for (const auto& [category, level] : _categorySpecificLogLevels) lowest = std::min(lowest, level);
  SetPassable(_logCategories, lowest);
}

void Logger::Log(Logging::LogLevel level, Category category, const Message& message,
                 const Context& context) {
  if (Passes(level, category)) Write(level, category, message, context);
}

inline bool Logger::Passes(Logging::LogLevel level, Category category) const {
  if ((category.Value() & _logCategories) == 0) return false;
  // Super is 4 and Exception is 5, so a threshold of Exception would stop it without this line.
  if (level == Logging::LogLevel::Super) return true;
  if (_categorySpecificLogLevels.empty()) return level >= _logLevel;
  // Looked up by the exact value. A category that combines two flags does not take the level of
  // either one, but the general level.
  const auto own = _categorySpecificLogLevels.find(category.Value());
  return level >= (own == _categorySpecificLogLevels.end() ? _logLevel : own->second);
}

// Kept apart so that a filtered message does not pay for this function's stack frame.
[[gnu::noinline]] void Logger::Write(Logging::LogLevel level, Category category,
                                     const Message& message, const Context& context) {
  static Base::Immortal<CachedWorkspace> cached;
  // This copy raises the use count that EditPipeline checks, and keeps the pipeline alive if a
  // handler destroys the logger. For the same reason, nothing after Run may touch a member.
  const std::shared_ptr<const Pipeline> pipeline = _pipeline;
  // The thread is compared first, so only the owning thread reads or writes IsInUse, which
  // therefore needs no atomic.
  if (cached->ThreadId == std::this_thread::get_id() && !cached->IsInUse) {
    cached->IsInUse = true;
    // Clears the flag even when a formatter or handler throws. Otherwise the buffers would never
    // be used again.
    const Base::ScopeExit release([] { cached->IsInUse = false; });
    pipeline->Run(*cached, level, category, message, context);
  } else {
    Workspace fresh;
    pipeline->Run(fresh, level, category, message, context);
  }
}

Logger::Pipeline& Logger::EditPipeline() {
  // The copy has its own lists but shares the formatters, handlers and length. A line under way
  // finishes with the old lists, and the change shows from the next line. A reference from an
  // earlier call may be to the old pipeline, so each edit asks anew.
  if (_pipeline.use_count() > 1) _pipeline = std::make_shared<Pipeline>(*_pipeline);
  return *_pipeline;
}

}  // namespace Corvay::Logging
