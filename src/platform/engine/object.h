#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

// Something named that content can deliver: a scene node, a texture or bytes. Held by shared_ptr.
class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }

  // False once the engine has destroyed it.
  virtual bool IsAlive() const { return true; }

 protected:
  explicit Object(std::string name) : _name(std::move(name)) {}

 private:
  std::string _name;
};

// Whether the pointer is to an object or component that has not been destroyed.
template <class Pointer>
bool IsAlive(const Pointer& pointer) {
  return pointer && pointer->IsAlive();
}

// The bytes of a file, text or not.
class TextAsset final : public Object {
 public:
  TextAsset(std::string name, std::string bytes)
      : Object(std::move(name)), _bytes(std::move(bytes)) {}

  std::string_view Bytes() const { return _bytes; }

 private:
  std::string _bytes;
};

// A picture that never changes: rows from the top, four bytes a pixel (red, green, blue, alpha).
// It can be made on any thread.
class Texture final : public Object {
 public:
  // Raises a FormatError for bytes that are not a PNG image, and a BudgetError for one of more
  // than 4096 × 4096 pixels in all (64 MiB once decoded).
  // The image is decoded with limits that are set before its first byte is read.
  static std::shared_ptr<Texture> FromPng(std::string name, std::string_view png);

  // The bytes that FromPng would take for the pixels, read from the header alone. Raises a
  // FormatError as FromPng does, except for damage beyond the header.
  static std::int64_t DecodedSizeOf(const std::string& name, std::string_view png);

  // Raises std::invalid_argument unless there are width × height pixels.
  Texture(std::string name, int width, int height, std::vector<std::uint8_t> pixels);

  int Width() const { return _width; }
  int Height() const { return _height; }
  std::span<const std::uint8_t> Pixels() const { return _pixels; }

  std::string ToPng() const;

 private:
  int _width;
  int _height;
  std::vector<std::uint8_t> _pixels;
};

}  // namespace Engine
