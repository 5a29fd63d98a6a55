/*
 * Reads a font file into native memory and counts the references to it, the count doubling as the
 * mark of validity. The constructor sets it to one after a successful read, LoadFontFace builds
 * faces over the same bytes, and the last Release frees both. Once the count is back at zero
 * nothing here raises it, so a released object cannot be revived.
 */
#include "text/memory/font_reference.h"

#include <fstream>

#include "platform/base/errors.h"
#include "platform/engine/console.h"

namespace Vell::StringInternUtils {
namespace {

NativeMemoryByteArray ReadIntoNativeMemory(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  // The stream opens at its end, so this position is the file's size. A failed open gives -1,
  // which falls through to the throw.
  const std::streamoff size = file.tellg();
  if (size >= 0) {
    NativeMemoryByteArray bytes(size);
    if (file.seekg(0).read(reinterpret_cast<char*>(bytes.NativeArray().data()), size)) return bytes;
  }
  throw Base::IoError("Cannot read " + path.string());
}

}  // namespace

FontReference::FontReference(const std::filesystem::path& path) {
  if (std::error_code ignored; !std::filesystem::is_regular_file(path, ignored)) {
    Engine::Console::LogError("Unable to load font at path " + path.string() +
                              ". File does not exist. This can cause fonts to not render!");
    return;
  }
  _nativeMemoryFont = ReadIntoNativeMemory(path);
  _refCount = 1;
}

Engine::FontEngineError FontReference::LoadFontFace(int pointSize) {
  if (!IsValid()) {
    Engine::Console::LogError("Unable to load a font. The FontReference is invalid!");
    return Engine::FontEngineError::Invalid_File;
  }
  try {
    // The assignment runs only after the new face is built, so a FormatError never touches _face.
    _face = std::make_unique<Engine::FontFace>(_nativeMemoryFont->NativeArray(), pointSize);
  } catch (const Base::FormatError&) {
    return Engine::FontEngineError::Unusable_Font;
  }
  return Engine::FontEngineError::Success;
}

void FontReference::AddRef() {
  if (!IsValid()) return Engine::Console::LogWarning("Tried to addRef a released FontReference");
  ++_refCount;
}

void FontReference::Release() {
  if (!IsValid()) return Engine::Console::LogWarning("Tried to release a released FontReference");
  if (--_refCount > 0) return;
  _face.reset();
  _nativeMemoryFont->Dispose();
}

}  // namespace Vell::StringInternUtils
