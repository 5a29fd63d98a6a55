#include "platform/base/json_stream.h"

#include <vector>

namespace Base::Detail {
namespace {

using Place = JsonTarget::Place;

// Hands the parser's events to the places that they belong to. The library names its members.
class Reader {
 public:
  Reader(std::string_view text, Place root) : _text(text), _next(root) {}

  // A member that is null keeps its value.
  bool null() { return (!_open.empty() && !_open.back().IsArray) || Assign(nullptr); }
  bool boolean(bool value) { return Assign(value); }
  bool number_integer(Json::number_integer_t value) { return Assign(value); }
  bool number_unsigned(Json::number_unsigned_t value) { return Assign(value); }
  bool number_float(Json::number_float_t value, const std::string&) { return Assign(value); }
  bool binary(Json::binary_t&) { return false; }

  bool string(std::string& value) {
    _string.get_ref<std::string&>() = value;
    return Assign(_string);
  }

  bool start_object(std::size_t) { return Open(/*isArray=*/false); }
  bool start_array(std::size_t) { return Open(/*isArray=*/true); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }

  bool key(std::string& name) {
    _next = PartOfInnermost(name);
    return true;
  }

  // The plain parser meets the same error, and words it without quoting the text.
  bool parse_error(std::size_t, const std::string&, const Json::exception&) {
    ParseJson(_text);
    return false;
  }

 private:
  struct Container {
    Place Holder;
    bool IsArray;
  };

  Place PartOfInnermost(std::string_view name) const {
    const Place& holder = _open.back().Holder;
    return holder.Target->Part(holder, name);
  }

  Place Next() const {
    return !_open.empty() && _open.back().IsArray ? PartOfInnermost({}) : _next;
  }

  bool Assign(const Json& value) {
    const Place place = Next();
    place.Target->Assign(place, value);
    return true;
  }

  bool Open(bool isArray) {
    if (_open.size() == MaxJsonDepth) throw JsonError("JSON error: nested too deeply.");
    const Place place = Next();
    _open.push_back({place.Target->Open(place, isArray), isArray});
    return true;
  }

  bool Close() {
    _open.pop_back();
    return true;
  }

  std::string_view _text;
  Place _next;
  std::vector<Container> _open;
  Json _string = "";  // Reused, to spare an allocation for every string.
};

}  // namespace

Place JsonTarget::Ignored() {
  static constexpr struct : JsonTarget {
  } Nowhere;
  return {&Nowhere, nullptr, {}};
}

void StreamJson(std::string_view text, Place root) {
  Reader reader(text, root);
  if (!Json::sax_parse(text, &reader)) throw JsonError("JSON error: invalid syntax.");
}

}  // namespace Base::Detail
