/*
 * Walks a message front to back: each Next builds a reader over the unread bytes, stores one field
 * as a number or a view, and keeps the rest for the following call. The Read methods take the
 * stored value by its kind and leave the position alone, so a field can be read twice or not at
 * all.
 */
#include "platform/base/proto_input_stream.h"

#include <protozero/pbf_reader.hpp>

#include <limits>

#include "platform/base/errors.h"
#include "platform/base/immortal.h"

namespace Base {
namespace {

SharedString DecodeNewString(const Encoding& encoding, std::string_view bytes, int index,
                             int byteLength) {
  return SharedString(encoding.GetString(bytes.substr(index, byteLength)));
}

std::string_view ToView(protozero::data_view data) { return {data.data(), data.size()}; }

}  // namespace

ProtoInputStream::StringDecoder& ProtoInputStream::CreateStringFromEncoding() {
  static Immortal<StringDecoder> decoder(DecodeNewString);
  return *decoder;
}

ProtoInputStream::ProtoInputStream(std::string_view message) : _message(message), _unread(message) {
  // Keeps the int casts in ReadString exact, since no offset or length can exceed the message's
  // size.
  if (message.size() > std::numeric_limits<int>::max()) {
    throw FormatError("A protocol-buffer message is smaller than 2 GB.");
  }
}

bool ProtoInputStream::Next() {
  // Cleared first, so that after the end, or after a malformed field, a read raises instead of
  // returning the previous field's value.
  _fieldNumber = 0;
  _value = {};
  protozero::pbf_reader reader(_unread.data(), _unread.size());
  try {
    if (!reader.next()) return false;
    _fieldNumber = reader.tag();
    switch (reader.wire_type()) {
      case protozero::pbf_wire_type::varint:
        _value = reader.get_uint64();
        break;
      case protozero::pbf_wire_type::fixed32:
        _value = reader.get_fixed32();
        break;
      case protozero::pbf_wire_type::fixed64:
        _value = reader.get_fixed64();
        break;
      default:
        // Length-delimited is all that is left: next() has already thrown on the group wire types.
        _value = ToView(reader.get_view());
    }
  } catch (const protozero::exception& error) {
    throw FormatError(std::string("Malformed protocol-buffer message: ") + error.what());
  }
  // With 08 96 01 unread, the field is number 1 with the value 150, and three bytes are dropped
  // here.
  _unread = ToView(reader.data());
  return true;
}

std::uint64_t ProtoInputStream::ReadBits() const {
  if (const auto* bits = std::get_if<std::uint64_t>(&_value)) return *bits;
  throw FormatError("The field is not a number.");
}

std::string_view ProtoInputStream::ReadBytes() const {
  if (const auto* bytes = std::get_if<std::string_view>(&_value)) return *bytes;
  throw FormatError("The field is not length-delimited.");
}

SharedString ProtoInputStream::ReadString() const {
  const std::string_view field = ReadBytes();
  // The decoder gets the whole message and a position in it: for 12 02 68 69, index 2 and length
  // 2.
  return CreateStringFromEncoding()(Encoding::Utf8(), _message,
                                    static_cast<int>(field.data() - _message.data()),
                                    static_cast<int>(field.size()));
}

}  // namespace Base
