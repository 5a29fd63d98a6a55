#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <variant>

#include "platform/base/encoding.h"
#include "platform/base/shared_string.h"

namespace Base {

// Walks the fields of a protocol-buffer message, whose bytes must outlive it. Malformed bytes, and
// reading a field as what it is not, raise a FormatError.
class ProtoInputStream {
 public:
  using StringDecoder = std::function<SharedString(const Encoding& encoding, std::string_view bytes,
                                                   int index, int byteLength)>;

  // Decodes the string fields of every stream, and can be replaced while none is being read. The
  // stock one makes a new string each time. Streams may be read wherever this may be called.
  static StringDecoder& CreateStringFromEncoding();

  explicit ProtoInputStream(std::string_view message);

  // Moves to the next field, whether or not this one was read. False at the end.
  bool Next();

  std::uint32_t FieldNumber() const { return _fieldNumber; }

  // The bits of a varint or of a fixed-width field.
  std::uint64_t ReadBits() const;

  // The content of a length-delimited field, such as a nested message.
  std::string_view ReadBytes() const;

  SharedString ReadString() const;

 private:
  std::string_view _message;
  std::string_view _unread;
  std::uint32_t _fieldNumber = 0;
  std::variant<std::monostate, std::uint64_t, std::string_view> _value;
};

}  // namespace Base
