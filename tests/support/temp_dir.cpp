#include "support/temp_dir.h"

#include <cstdlib>
#include <string>

#include "platform/base/errors.h"

namespace Testing {

TempDir::TempDir() {
  std::string pattern = std::filesystem::temp_directory_path() / "tidewell-XXXXXX";
  if (!::mkdtemp(pattern.data())) throw Base::IoError("Could not create " + pattern);
  _path = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(_path, ignored);
}

}  // namespace Testing
