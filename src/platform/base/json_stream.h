#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/base/json.h"

namespace Base {

// The most that reading a text into records may make. It is counted while the text is read, each
// value once: every array, object, element, member and string, including those that no record
// keeps; and the bytes of every string and member name, as they are once unescaped.
//
// `HeldBytes` bounds what the records that are read take in memory: each buffer that a list grows
// to and each string that does not fit within its object, counted as it is allocated.
struct JsonBudget {
  std::size_t Values = std::numeric_limits<std::size_t>::max();
  std::size_t StringBytes = std::numeric_limits<std::size_t>::max();
  std::size_t HeldBytes = std::numeric_limits<std::size_t>::max();
};

// What an allocation costs the heap besides its bytes.
inline constexpr std::size_t HeapOverhead = 16;

// The longest string that takes no allocation of its own.
inline const std::size_t SmallStringCapacity = std::string().capacity();

// A text that would make more than its budget.
class JsonBudgetError : public JsonError {
 public:
  // Which of the budget's bounds the text would pass.
  enum class Bound { Values, StringBytes, HeldBytes };

  JsonBudgetError(Bound bound, const std::string& message) : JsonError(message), _bound(bound) {}

  Bound Which() const { return _bound; }

 private:
  Bound _bound;
};

namespace Detail {

class JsonStream;

// One value of the text that is being read. The text is read once, in order: a value is gone once
// it has been read, and so are the values before it.
class JsonNode {
 public:
  enum class Kind : std::uint8_t { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };

  JsonNode(const JsonNode&) = delete;
  JsonNode& operator=(const JsonNode&) = delete;

  // Leaves the value to be read, except for null, which this reads.
  Kind Type();

  bool Boolean();
  // After Type() has told the kind.
  std::int64_t Integer();    // Integers that fit.
  std::uint64_t Unsigned();  // Integers beyond those, up to 64 bits.
  double Float();            // Any number.
  std::string_view String();

  // Calls `read(element)` for each element of an array, or `read(name, value)` for each member of
  // an object.
  template <class Reader>
  void Elements(Reader&& read) {
    ReadElements(&read,
                 [](void* read, JsonNode& element) { (*static_cast<Reader*>(read))(element); });
  }
  template <class Reader>
  void Members(Reader&& read) {
    ReadMembers(&read, [](void* read, std::string_view name, JsonNode& value) {
      (*static_cast<Reader*>(read))(name, value);
    });
  }

  // Reads the value and all its parts, keeping none of them, and counts them.
  void Ignore();

  JsonStream& Stream() const { return *_stream; }

 private:
  friend class JsonStream;

  JsonNode(JsonStream& stream, int depth);
  Kind ReadType();

  void ReadElements(void* read, void (*each)(void*, JsonNode&));
  void ReadMembers(void* read, void (*each)(void*, std::string_view, JsonNode&));

  JsonStream* _stream;
  int _depth;  // Of the containers around it.
  // A number is read once, by Type(), so that an integer past 64 bits can be taken for the number
  // that it is, as the plain parser takes it.
  std::uint64_t _number = 0;
  std::optional<Kind> _kind;
  alignas(8) unsigned char _value[32];
};

// A text that is being read, with the count against its budget.
class JsonStream {
 public:
  // Raises a JsonError for a text whose syntax is wrong from the start.
  JsonStream(std::string_view text, JsonBudget budget);
  ~JsonStream();

  // False when the text is one value that is neither an array nor an object.
  bool HasContainer() const;

  // Reads the value that the text holds. Raises a JsonError, as ParseJson does, when the text turns
  // out to be wrong, either within the value or after it.
  template <class Reader>
  void Read(Reader&& read) {
    JsonNode root(*this, 0);
    Start(root);
    // A text that is wrong is wrong before it is of the wrong type.
    try {
      read(root);
    } catch (const JsonBudgetError&) {
      throw;
    } catch (const JsonError&) {
      CheckJsonSyntax(_text);
      throw;
    }
    Finish();
  }

  // Counts a value that is read. Raises a JsonBudgetError past the budget.
  void Count(const JsonNode& /*value*/) {
    if (++_values > _budget.Values) ThrowOverBudget();
  }

  // Counts the bytes of a string or member name that is read. Raises a JsonBudgetError past the
  // budget.
  void CountString(std::size_t size) {
    _stringBytes += size;
    if (_stringBytes > _budget.StringBytes) ThrowStringsOverBudget();
  }

  // Counts the bytes of memory that a record has taken. Raises a JsonBudgetError past the budget.
  void CountHeld(std::size_t bytes) {
    _heldBytes += bytes;
    if (_heldBytes > _budget.HeldBytes) ThrowHeldOverBudget();
  }
  std::size_t HeldBytes() const { return _heldBytes; }

  // Words the error that the parse met, and raises it.
  [[noreturn]] void Fail(int error);

  // Whether the text has been found wrong, as opposed to a value being of the wrong type.
  bool HasFailed() const { return _hasFailed; }

  // Notes that a value was given up part of the way through, so that the rest of it, which the
  // parser skips unread, is checked once the text has been read.
  void GiveUpValue() { _wasGivenUp = true; }

 private:
  struct Parse;

  void Start(JsonNode& root);
  void Finish();
  [[noreturn]] void ThrowOverBudget() const;
  [[noreturn]] void ThrowStringsOverBudget() const;
  [[noreturn]] void ThrowHeldOverBudget() const;

  std::string_view _text;
  std::unique_ptr<Parse> _parse;
  JsonBudget _budget;
  std::size_t _values = 0;
  std::size_t _stringBytes = 0;
  std::size_t _heldBytes = 0;
  bool _hasFailed = false;
  bool _wasGivenUp = false;
};

template <class T>
void ReadNode(JsonNode& node, T& value, std::string_view member);

// Gives the field of that place the value that a record has before it is read. Only a text that
// repeats a member needs it.
template <class Record>
[[gnu::noinline, gnu::cold]] void ResetJsonField(Record& record, std::size_t place) {
  constexpr std::size_t Count = std::tuple_size_v<decltype(record.JsonFields())>;
  Record fresh{};
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    auto to = record.JsonFields();
    auto from = fresh.JsonFields();
    ((I == place ? void(std::get<I>(to) = std::move(std::get<I>(from))) : void()), ...);
  }
  (std::make_index_sequence<Count>());
}

// Reads an object's members into the record's fields as ReadJson does: the last member of a name
// is the one that counts, a null one leaves the field as it was before the record was read, and a
// value of the wrong type is reported for the first such field, in the record's order, once the
// object has been read.
template <class Record>
void FillRecord(JsonNode& node, Record& record) {
  using Kind = JsonNode::Kind;
  constexpr std::size_t Count = std::tuple_size_v<decltype(record.JsonFields())>;
  static_assert(Count <= 64, "A record that is read from a stream has at most 64 fields.");
  static constexpr auto Names = SplitNameList<Count>(Record::JsonFieldNames);
  // Records of one kind mostly list their members in one order, so each member's field is first
  // looked for where the record before had the member of that place.
  thread_local std::array<std::uint8_t, 64> lastPlaces{};
  std::size_t index = 0;
  std::uint64_t seen = 0;
  // Made at the first value of the wrong type, which a real text never has.
  std::unique_ptr<std::exception_ptr[]> wrong;
  const auto fields = record.JsonFields();
  node.Members([&](std::string_view name, JsonNode& part) {
    std::size_t place = index < lastPlaces.size() ? lastPlaces[index] : Count;
    if (place >= Count || Names[place] != name) {
      place = static_cast<std::size_t>(std::ranges::find(Names, name) - Names.begin());
      if (index < lastPlaces.size() && place < Count)
        lastPlaces[index] = static_cast<std::uint8_t>(place);
    }
    ++index;
    if (place == Count) return part.Ignore();
    const std::uint64_t bit = std::uint64_t{1} << place;
    if (seen & bit) {
      ResetJsonField(record, place);
      if (wrong) wrong[place] = nullptr;
    }
    seen |= bit;
    if (part.Type() == Kind::Null) return part.Stream().Count(part);
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      const auto read = [&](auto& field, std::string_view fieldName) {
        try {
          ReadNode(part, field, fieldName);
        } catch (const JsonBudgetError&) {
          throw;
        } catch (const JsonError&) {
          if (part.Stream().HasFailed()) throw;
          part.Stream().GiveUpValue();
          if (!wrong) wrong = std::make_unique<std::exception_ptr[]>(Count);
          wrong[place] = std::current_exception();
        }
      };
      ((I == place ? read(std::get<I>(fields), Names[I]) : void()), ...);
    }
    (std::make_index_sequence<Count>());
  });
  for (std::size_t place = 0; wrong && place < Count; ++place) {
    if (wrong[place]) std::rethrow_exception(wrong[place]);
  }
}

// ReadNode for a value that has been counted.
template <class T>
void FillNode(JsonNode& node, T& value, std::string_view member) {
  using Kind = JsonNode::Kind;
  static_assert(
      !std::same_as<T, Json> && !requires { typename T::mapped_type; },
      "Maps and Json values need FromJsonText.");
  const Kind kind = node.Type();
  if constexpr (std::same_as<T, bool>) {
    ExpectJson(kind == Kind::Boolean, member, "true or false");
    value = node.Boolean();
  } else if constexpr (std::integral<T>) {
    if (kind == Kind::Unsigned) {
      const std::uint64_t number = node.Unsigned();
      ExpectJson(std::in_range<T>(number), member, "a whole number in range");
      value = static_cast<T>(number);
    } else {
      ExpectJson(kind == Kind::Integer, member, "a whole number in range");
      const std::int64_t number = node.Integer();
      ExpectJson(std::in_range<T>(number), member, "a whole number in range");
      value = static_cast<T>(number);
    }
  } else if constexpr (std::floating_point<T>) {
    const bool isNumber = kind == Kind::Integer || kind == Kind::Unsigned || kind == Kind::Float;
    ExpectJson(isNumber, member, "a number in range");
    const double number = node.Float();
    ExpectJson(std::abs(number) <= std::numeric_limits<T>::max(), member, "a number in range");
    value = static_cast<T>(number);
  } else if constexpr (std::is_enum_v<T>) {
    auto number = Raw(value);
    FillNode(node, number, member);
    value = static_cast<T>(number);
  } else if constexpr (std::same_as<T, std::string>) {
    ExpectJson(kind == Kind::String, member, "a string");
    const std::size_t before = value.capacity();
    value = node.String();
    if (value.capacity() != before && value.capacity() > SmallStringCapacity) {
      node.Stream().CountHeld(value.capacity() + 1 + HeapOverhead);
    }
  } else if constexpr (Optional<T>) {
    value.reset();
    if (kind != Kind::Null) FillNode(node, value.emplace(), member);
  } else if constexpr (JsonRecord<T>) {
    ExpectJson(kind == Kind::Object, member, "an object");
    FillRecord(node, value);
  } else {
    static_assert(
        requires { value.emplace_back(); }, "This type needs a TIDEWELL_JSON_RECORD.");
    ExpectJson(kind == Kind::Array, member, "an array");
    value.clear();
    node.Elements([&](JsonNode& item) {
      // The buffer that the list grows to is counted, less the one that it leaves.
      if (value.size() == value.capacity()) {
        const std::size_t grown = std::max<std::size_t>(1, 2 * value.capacity());
        node.Stream().CountHeld((grown - value.capacity()) * sizeof(value[0]) +
                                (value.capacity() == 0 ? HeapOverhead : 0));
        value.reserve(grown);
      }
      ReadNode(item, value.emplace_back(), member);
    });
  }
}

template <class T>
void ReadNode(JsonNode& node, T& value, std::string_view member) {
  node.Stream().Count(node);
  FillNode(node, value, member);
}

}  // namespace Detail

// FromJsonText for large files: it fills the records straight from a fast parse, and builds no
// tree of its own. It reads neither maps nor Json values. Raises a JsonError as FromJsonText does,
// and a JsonBudgetError for a text over the budget, before the records grow past it.
//
// `heldBytes`, when given, receives the memory that the records took as the budget counts it.
template <class T>
T StreamJsonText(std::string_view text, JsonBudget budget = {}, std::size_t* heldBytes = nullptr) {
  // A byte order mark means nothing in JSON; the plain parser skips it too.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  Detail::JsonStream stream(text, budget);
  // A text of one plain value is no larger than its value.
  if (!stream.HasContainer()) return FromJsonText<T>(text);
  T value{};
  stream.Read([&](Detail::JsonNode& root) { Detail::ReadNode(root, value, {}); });
  if (heldBytes) *heldBytes = stream.HeldBytes();
  return value;
}

}  // namespace Base
