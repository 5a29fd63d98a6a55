#include "platform/base/json_stream.h"

#include <simdjson.h>

#include <new>

#include "platform/base/format.h"

namespace Base::Detail {
namespace {

namespace ondemand = simdjson::ondemand;

}  // namespace

struct JsonStream::Parse {
  explicit Parse(std::string_view text) : Padded(text) {}

  // The parser reads a little past the end of the text.
  simdjson::padded_string Padded;
  ondemand::parser Parser;
  ondemand::document Document;
};

namespace {

ondemand::value& ValueOf(unsigned char* storage) {
  return *std::launder(reinterpret_cast<ondemand::value*>(storage));
}

}  // namespace

JsonNode::JsonNode(JsonStream& stream, int depth) : _stream(&stream), _depth(depth) {
  static_assert(sizeof(ondemand::value) <= sizeof(_value) && alignof(ondemand::value) <= 8 &&
                std::is_trivially_destructible_v<ondemand::value>);
  new (_value) ondemand::value();
}

JsonNode::Kind JsonNode::Type() {
  if (!_kind) _kind = ReadType();
  return *_kind;
}

JsonNode::Kind JsonNode::ReadType() {
  ondemand::value& value = ValueOf(_value);
  ondemand::json_type type;
  if (const auto error = value.type().get(type)) _stream->Fail(error);
  switch (type) {
    case ondemand::json_type::array:
      return Kind::Array;
    case ondemand::json_type::object:
      return Kind::Object;
    case ondemand::json_type::string:
      return Kind::String;
    case ondemand::json_type::boolean:
      return Kind::Boolean;
    case ondemand::json_type::number: {
      ondemand::number_type number;
      if (const auto error = value.get_number_type().get(number)) _stream->Fail(error);
      // An integer past 64 bits is a number all the same, as the plain parser reads it.
      if (number == ondemand::number_type::signed_integer) {
        std::int64_t integer = 0;
        if (value.get_int64().get(integer)) return Kind::Float;
        _number = static_cast<std::uint64_t>(integer);
        return Kind::Integer;
      }
      if (number == ondemand::number_type::unsigned_integer) {
        if (value.get_uint64().get(_number)) return Kind::Float;
        return Kind::Unsigned;
      }
      return Kind::Float;
    }
    case ondemand::json_type::null:
      break;
  }
  bool isNull = false;
  if (const auto error = value.is_null().get(isNull)) _stream->Fail(error);
  if (!isNull) _stream->Fail(simdjson::N_ATOM_ERROR);
  return Kind::Null;
}

bool JsonNode::Boolean() {
  bool result = false;
  if (const auto error = ValueOf(_value).get_bool().get(result)) _stream->Fail(error);
  return result;
}

std::int64_t JsonNode::Integer() { return static_cast<std::int64_t>(_number); }

std::uint64_t JsonNode::Unsigned() { return _number; }

double JsonNode::Float() {
  if (Type() == Kind::Integer) return static_cast<double>(Integer());
  if (Type() == Kind::Unsigned) return static_cast<double>(Unsigned());
  double result = 0;
  if (const auto error = ValueOf(_value).get_double().get(result)) _stream->Fail(error);
  return result;
}

std::string_view JsonNode::String() {
  std::string_view result;
  if (const auto error = ValueOf(_value).get_string().get(result)) _stream->Fail(error);
  _stream->CountString(result.size());
  return result;
}

void JsonNode::ReadElements(void* read, void (*each)(void*, JsonNode&)) {
  // The reading recurses, so a depth beyond ours is refused with the text.
  if (_depth == MaxJsonDepth) _stream->Fail(simdjson::DEPTH_ERROR);
  ondemand::array array;
  if (const auto error = ValueOf(_value).get_array().get(array)) _stream->Fail(error);
  for (auto element : array) {
    JsonNode part(*_stream, _depth + 1);
    if (const auto error = element.get(ValueOf(part._value))) _stream->Fail(error);
    each(read, part);
  }
}

void JsonNode::ReadMembers(void* read, void (*each)(void*, std::string_view, JsonNode&)) {
  if (_depth == MaxJsonDepth) _stream->Fail(simdjson::DEPTH_ERROR);
  ondemand::object object;
  if (const auto error = ValueOf(_value).get_object().get(object)) _stream->Fail(error);
  for (auto member : object) {
    ondemand::field field;
    std::string_view name;
    if (const auto error = std::move(member).get(field)) _stream->Fail(error);
    if (const auto error = field.unescaped_key().get(name)) _stream->Fail(error);
    _stream->CountString(name.size());
    JsonNode part(*_stream, _depth + 1);
    ValueOf(part._value) = field.value();
    each(read, name, part);
  }
}

void JsonNode::Ignore() {
  _stream->Count(*this);
  switch (Type()) {
    case Kind::Array:
      Elements([](JsonNode& element) { element.Ignore(); });
      break;
    case Kind::Object:
      Members([](std::string_view, JsonNode& value) { value.Ignore(); });
      break;
    // Each value is read, so that one which is wrong is found.
    case Kind::Boolean:
      Boolean();
      break;
    case Kind::Integer:
      Integer();
      break;
    case Kind::Unsigned:
      Unsigned();
      break;
    case Kind::Float:
      Float();
      break;
    case Kind::String:
      String();
      break;
    case Kind::Null:
      break;
  }
}

JsonStream::JsonStream(std::string_view text, JsonBudget budget)
    : _text(text), _parse(std::make_unique<Parse>(text)), _budget(budget) {
  if (const auto error = _parse->Parser.iterate(_parse->Padded).get(_parse->Document)) {
    Fail(error);
  }
}

JsonStream::~JsonStream() = default;

bool JsonStream::HasContainer() const {
  // A text that cannot be told is read as a container, which finds what is wrong with it.
  bool isScalar = false;
  return _parse->Document.is_scalar().get(isScalar) || !isScalar;
}

void JsonStream::Start(JsonNode& root) {
  if (const auto error = _parse->Document.get_value().get(ValueOf(root._value))) Fail(error);
}

void JsonStream::Finish() {
  // There is a place to point at only before the end of the text.
  const char* rest = nullptr;
  if (!_parse->Document.current_location().get(rest)) Fail(simdjson::TRAILING_CONTENT);
  if (_wasGivenUp) CheckJsonSyntax(_text);
}

void JsonStream::Fail(int error) {
  _hasFailed = true;
  if (error == simdjson::MEMALLOC) throw std::bad_alloc();
  CheckJsonSyntax(_text);
  // What the plain parser accepts but this one does not.
  throw JsonError(error == simdjson::NUMBER_ERROR  ? "JSON error: a number is too large."
                  : error == simdjson::DEPTH_ERROR ? "JSON error: nested too deeply."
                                                   : "JSON error: invalid syntax.");
}

void JsonStream::ThrowOverBudget() const {
  throw JsonBudgetError(JsonBudgetError::Bound::Values,
                        Format("JSON error: the text makes more than {0} values.", _budget.Values));
}

void JsonStream::ThrowStringsOverBudget() const {
  throw JsonBudgetError(
      JsonBudgetError::Bound::StringBytes,
      Format("JSON error: the text has more than {0} bytes in its strings.", _budget.StringBytes));
}

void JsonStream::ThrowHeldOverBudget() const {
  throw JsonBudgetError(
      JsonBudgetError::Bound::HeldBytes,
      Format("JSON error: the records would take more than {0} bytes.", _budget.HeldBytes));
}

}  // namespace Base::Detail
