#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "platform/engine/font.h"
#include "text/memory/native_memory_array.h"

namespace Vell::StringInternUtils {

// A font file that stays in native memory while it has references. One thread at a time.
class FontReference {
 public:
  // Reads the file, and holds the first reference. A missing file is logged and leaves this
  // invalid; one that cannot be read raises an IoError.
  explicit FontReference(const std::filesystem::path& path);
  FontReference(const FontReference&) = delete;
  FontReference& operator=(const FontReference&) = delete;

  bool IsValid() const { return _refCount > 0; }
  int RefCount() const { return _refCount; }

  // The file's bytes. Null when there was no file, and empty after the last release.
  const NativeMemoryByteArray* NativeMemoryFont() const {
    return _nativeMemoryFont ? &*_nativeMemoryFont : nullptr;
  }

  // Loads a face from those bytes in place of the one before, which a failure leaves as it is.
  Engine::FontEngineError LoadFontFace(int pointSize);

  // The face that was loaded last. Null before the first, and after the last release.
  Engine::FontFace* Face() const { return _face.get(); }

  // The last release frees the face and the bytes at once. After it, both only log a warning.
  void AddRef();
  void Release();

 private:
  std::optional<NativeMemoryByteArray> _nativeMemoryFont;
  int _refCount = 0;
  std::unique_ptr<Engine::FontFace> _face;  // Reads the bytes, so it is destroyed before them.
};

}  // namespace Vell::StringInternUtils
