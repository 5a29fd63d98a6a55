#include "platform/base/zip_archive.h"

#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/errors.h"
#include "platform/base/immortal.h"
#include "platform/base/scope_exit.h"

namespace Base {
namespace {

using Archive = std::unique_ptr<zip_t, decltype(&zip_discard)>;
using Source = std::unique_ptr<zip_source_t, decltype(&zip_source_free)>;

constexpr zip_uint16_t FirstDosDate = (1 << 5) | 1;
constexpr zip_uint32_t DeflateLevel = 6;

// Takes a reference of its own to the source. Null on failure, which `error` then holds.
Archive OpenArchive(const Source& source, int flags, zip_error_t* error = nullptr) {
  Archive archive(source ? zip_open_from_source(source.get(), flags, error) : nullptr,
                  &zip_discard);
  if (archive) zip_source_keep(source.get());
  return archive;
}

void CheckEntrySize(const std::string& name, std::uint64_t size) {
  if (size > MaxZipEntrySize) throw FormatError("\"" + name + "\" is too large for an archive.");
}

bool AddEntry(zip_t* archive, const ZipEntry& entry, bool compressed) {
  zip_source_t* bytes = zip_source_buffer(archive, entry.Bytes.data(), entry.Bytes.size(), 0);
  const zip_int64_t index = zip_file_add(archive, entry.Name.c_str(), bytes, ZIP_FL_ENC_UTF_8);
  if (index < 0) zip_source_free(bytes);
  return index >= 0 && zip_file_set_dostime(archive, index, 0, FirstDosDate, 0) == 0 &&
         zip_set_file_compression(archive, index, compressed ? ZIP_CM_DEFLATE : ZIP_CM_STORE,
                                  compressed ? DeflateLevel : 0) == 0;
}

// Appends what `read` gives until it gives no more. False when it failed.
template <class Read>
bool ReadToEnd(std::string& bytes, Read read) {
  for (char block[1 << 16];;) {
    const zip_int64_t count = read(block, sizeof block);
    if (count <= 0) return count == 0;
    bytes.append(block, count);
  }
}

}  // namespace

std::string MakeZip(std::span<const ZipEntry> entries, bool compressed) {
  // The library would write nothing at all, so this is the directory's end record by itself.
  if (entries.empty()) return std::string("PK\5\6").append(18, '\0');

  const Source buffer(zip_source_buffer_create(nullptr, 0, 0, nullptr), &zip_source_free);
  Archive archive = OpenArchive(buffer, ZIP_TRUNCATE);
  const auto check = [](bool succeeded) {
    if (!succeeded) throw ApplicationError("The archive could not be made.");
  };
  check(archive != nullptr);
  for (const ZipEntry& entry : entries) {
    CheckEntrySize(entry.Name, entry.Bytes.size());
    if (AddEntry(archive.get(), entry, compressed)) continue;
    throw FormatError("Could not add \"" + entry.Name + "\": " + zip_strerror(archive.get()));
  }
  check(zip_close(archive.get()) == 0);
  static_cast<void>(archive.release());

  std::string bytes;
  check(zip_source_open(buffer.get()) == 0);
  check(ReadToEnd(bytes, [&](char* block, std::size_t size) {
    return zip_source_read(buffer.get(), block, size);
  }));
  return bytes;
}

namespace {

// What the library holds for an open archive, as measured: for each entry its record, name and
// comment, and for each of the extra fields of its record in the directory a list node and its
// data. Rounded up.
std::int64_t DirectoryMemoryOf(zip_t* archive) {
  constexpr std::int64_t ForTheArchive = 2048;
  constexpr std::int64_t ForAnEntry = 320;
  constexpr std::int64_t ForAnExtraField = 48;
  std::int64_t bytes = ForTheArchive;
  const zip_int64_t entries = zip_get_num_entries(archive, 0);
  for (zip_int64_t entry = 0; entry < entries; ++entry) {
    bytes += ForAnEntry;
    if (const char* name = zip_get_name(archive, entry, ZIP_FL_ENC_RAW)) {
      bytes += std::char_traits<char>::length(name);
    }
    zip_uint32_t commentSize = 0;
    zip_file_get_comment(archive, entry, &commentSize, ZIP_FL_ENC_RAW);
    bytes += commentSize;
    const zip_int16_t fields = zip_file_extra_fields_count(archive, entry, ZIP_FL_CENTRAL);
    for (zip_int16_t field = 0; field < fields; ++field) {
      zip_uint16_t size = 0;
      zip_file_extra_field_get(archive, entry, field, nullptr, &size, ZIP_FL_CENTRAL);
      bytes += ForAnExtraField + size;
    }
  }
  return bytes;
}

}  // namespace

class ZipArchive::Impl {
 public:
  explicit Impl(std::filesystem::path path) : _path(std::move(path)) { zip_error_init(&_error); }

  ~Impl();

  bool Contains(const std::string& name) {
    const std::lock_guard lock(_mutex);
    const ScopeExit closeFile([this] { _file.reset(); });
    return zip_name_locate(Directory(), name.c_str(), 0) >= 0;
  }

  std::uint64_t SizeOf(const std::string& name) {
    const std::lock_guard lock(_mutex);
    const ScopeExit closeFile([this] { _file.reset(); });
    zip_stat_t stated;
    if (zip_stat(Directory(), name.c_str(), 0, &stated) != 0 || !(stated.valid & ZIP_STAT_SIZE)) {
      throw FormatError("Could not find \"" + name + "\" in \"" + _path.string() + "\".");
    }
    return stated.size;
  }

  std::string Read(const std::string& name) {
    const std::lock_guard lock(_mutex);
    const ScopeExit closeFile([this] { _file.reset(); });
    OpenFile();
    const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> entry(
        zip_fopen(Directory(), name.c_str(), 0), &zip_fclose);
    zip_stat_t stated;
    if (entry && zip_stat(Directory(), name.c_str(), 0, &stated) == 0) {
      CheckEntrySize(name, stated.size);
      std::string bytes;
      bytes.reserve(stated.size);
      // The library itself inflates for as long as there is input.
      const auto read = [&](char* block, std::size_t size) {
        if (bytes.size() > stated.size)
          throw FormatError("\"" + name + "\" is longer than it states.");
        return zip_fread(entry.get(), block, size);
      };
      if (ReadToEnd(bytes, read)) return bytes;
    }
    throw FormatError("Could not read \"" + name + "\" from \"" + _path.string() + "\".");
  }

 private:
  void OpenFile() {
    if (_file) return;
    auto file = std::make_unique<std::ifstream>(_path, std::ios::binary | std::ios::ate);
    if (!*file) throw IoError("Could not read \"" + _path.string() + "\".");
    _size = file->tellg();
    _file = std::move(file);
  }

  zip_t* Directory();

  // Reads what the end records state of the directories before the library reads any. The library
  // takes for an end record every signature in the last bytes of the file, as far back as the
  // largest comment and a ZIP64 locator reach, whose directory would lie before it, on the one
  // disk. It reads the directory of each such record, so the bounds hold for each, and for all of
  // them together, which leaves room for an archive stored inside another.
  void CheckDirectorySize() {
    constexpr std::string_view EndSignature = "PK\5\6";
    constexpr std::string_view Zip64LocatorSignature = "PK\6\7";
    constexpr std::string_view Zip64EndSignature = "PK\6\6";
    constexpr std::int64_t EndSize = 22;
    constexpr std::int64_t Zip64LocatorSize = 20;
    constexpr std::int64_t Zip64EndSize = 56;
    constexpr std::int64_t Searched = EndSize + 0xFFFF + Zip64LocatorSize + 1;
    const std::int64_t tailStart = std::max<std::int64_t>(0, _size - Searched);
    const std::string tail = ReadAt(tailStart, _size - tailStart);
    std::uint64_t allEntries = 0;
    std::uint64_t allSizes = 0;
    for (std::size_t at = tail.find(EndSignature); at != std::string::npos;
         at = tail.find(EndSignature, at + 1)) {
      if (tail.size() - at < EndSize) break;
      const std::uint64_t position = tailStart + at;
      // What the library reads for a record that states this directory: nothing unless it lies
      // before the record, on the first disk.
      const auto read = [&](std::uint64_t disk, std::uint64_t directoryDisk,
                            std::uint64_t entriesOnDisk, std::uint64_t entries, std::uint64_t size,
                            std::uint64_t offset) {
        const bool isRead = disk == 0 && directoryDisk == 0 && entriesOnDisk == entries &&
                            offset <= position && size <= position - offset;
        return isRead ? std::pair(entries, size) : std::pair<std::uint64_t, std::uint64_t>();
      };
      auto [entries, size] = read(LittleEndian(tail, at + 4, 2), LittleEndian(tail, at + 6, 2),
                                  LittleEndian(tail, at + 8, 2), LittleEndian(tail, at + 10, 2),
                                  LittleEndian(tail, at + 12, 4), LittleEndian(tail, at + 16, 4));
      const std::int64_t locator = static_cast<std::int64_t>(position) - Zip64LocatorSize;
      if (locator >= 0) {
        const std::string found = ReadAt(locator, Zip64LocatorSize);
        if (found.size() == Zip64LocatorSize && found.starts_with(Zip64LocatorSignature)) {
          const std::uint64_t offset = LittleEndian(found, 8, 8);
          const std::string end =
              offset <= static_cast<std::uint64_t>(_size) ? ReadAt(offset, Zip64EndSize) : "";
          if (end.size() == Zip64EndSize && end.starts_with(Zip64EndSignature)) {
            const auto [entries64, size64] =
                read(LittleEndian(end, 16, 4), LittleEndian(end, 20, 4), LittleEndian(end, 24, 8),
                     LittleEndian(end, 32, 8), LittleEndian(end, 40, 8), LittleEndian(end, 48, 8));
            entries = std::max(entries, entries64);
            size = std::max(size, size64);
          }
        }
      }
      if (entries > MaxZipEntries || size > MaxZipDirectorySize) RefuseDirectory("");
      allEntries += entries;
      allSizes += size;
      if (allEntries > 2 * MaxZipEntries || allSizes > 2 * MaxZipDirectorySize) {
        RefuseDirectory(" twice over, in all the directories that its end records name");
      }
    }
  }

  [[noreturn]] void RefuseDirectory(std::string_view where) const {
    throw FormatError("\"" + _path.string() +
                      "\" has a directory larger than an archive may have: " + "more than " +
                      std::to_string(MaxZipEntries) + " entries or " +
                      std::to_string(MaxZipDirectorySize >> 20) + " MiB" + std::string(where) +
                      ".");
  }

  // Up to `size` bytes from `offset` on.
  std::string ReadAt(std::int64_t offset, std::int64_t size) {
    std::string bytes(size, '\0');
    _file->clear();
    _file->seekg(offset).read(bytes.data(), size);
    bytes.resize(_file->gcount());
    return bytes;
  }

  static std::uint64_t LittleEndian(std::string_view bytes, std::size_t at, int count) {
    std::uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
      value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
  }

  // The library's own file source would keep a descriptor for as long as the archive is open.
  static zip_int64_t OnCommand(void* state, void* data, zip_uint64_t size,
                               zip_source_cmd_t command) {
    Impl& self = *static_cast<Impl*>(state);
    switch (command) {
      case ZIP_SOURCE_SUPPORTS:
        return ZIP_SOURCE_SUPPORTS_SEEKABLE;
      case ZIP_SOURCE_OPEN:
        return self._offset = 0;
      case ZIP_SOURCE_READ:
        return self.ReadBlock(static_cast<char*>(data), size);
      case ZIP_SOURCE_SEEK:
        return self.Seek(data, size);
      case ZIP_SOURCE_TELL:
        return self._offset;
      case ZIP_SOURCE_STAT:
        return self.Describe(*static_cast<zip_stat_t*>(data));
      case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&self._error, data, size);
      default:
        return 0;
    }
  }

  zip_int64_t ReadBlock(char* block, zip_uint64_t size) {
    _file->clear();
    _file->seekg(_offset).read(block, size);
    _offset += _file->gcount();
    return _file->gcount();
  }

  zip_int64_t Seek(void* request, zip_uint64_t size) {
    const zip_int64_t offset =
        zip_source_seek_compute_offset(_offset, _size, request, size, &_error);
    if (offset < 0) return -1;
    _offset = offset;
    return 0;
  }

  zip_int64_t Describe(zip_stat_t& status) const {
    status.size = _size;
    status.valid |= ZIP_STAT_SIZE;
    return sizeof status;
  }

  std::filesystem::path _path;
  std::mutex _mutex;
  std::unique_ptr<std::ifstream> _file;  // Only during a call: a stream is large.
  std::int64_t _size = 0;
  std::int64_t _offset = 0;
  zip_error_t _error;
  Archive _archive{nullptr, &zip_discard};
  std::optional<std::string> _refusal;

  std::int64_t _held = 0;  // What its open directory counts against the budget of all.
};

namespace {

// What the directories of all open archives take together.
struct OpenDirectories {
  std::mutex Mutex;
  std::int64_t Size = 0;
};

OpenDirectories& TheOpenDirectories() {
  static Immortal<OpenDirectories> directories;
  return *directories;
}

}  // namespace

ZipArchive::Impl::~Impl() {
  OpenDirectories& open = TheOpenDirectories();
  const std::lock_guard lock(open.Mutex);
  open.Size -= _held;
}

// A file that is refused once is refused at every call after, without being read again. A lack of
// memory, or of room among the open directories, is not remembered.
zip_t* ZipArchive::Impl::Directory() {
  if (_archive) return _archive.get();
  if (_refusal) throw FormatError(*_refusal);
  OpenFile();
  std::int64_t held = 0;
  try {
    CheckDirectorySize();
    const Source source(zip_source_function_create(&OnCommand, this, nullptr), &zip_source_free);
    zip_error_t error;
    zip_error_init(&error);
    const ScopeExit finish([&] { zip_error_fini(&error); });
    _archive = OpenArchive(source, ZIP_RDONLY, &error);
    if (!_archive && zip_error_code_zip(&error) == ZIP_ER_MEMORY) throw std::bad_alloc();
    if (!_archive) throw FormatError("\"" + _path.string() + "\" is not a ZIP file.");
    if (static_cast<std::uint64_t>(zip_get_num_entries(_archive.get(), 0)) > MaxZipEntries) {
      _archive.reset();
      RefuseDirectory("");
    }
    held = DirectoryMemoryOf(_archive.get());
  } catch (const std::bad_alloc&) {
    _archive.reset();
    throw BudgetError("There is not enough memory for the directory of \"" + _path.string() +
                      "\".");
  } catch (const FormatError& refusal) {
    _refusal = refusal.what();
    throw;
  }
  OpenDirectories& open = TheOpenDirectories();
  const std::lock_guard lock(open.Mutex);
  if (open.Size + held > MaxOpenZipDirectoriesMemory) {
    _archive.reset();
    throw BudgetError("The directory of \"" + _path.string() +
                      "\" would take the directories of the open archives over their budget of " +
                      std::to_string(MaxOpenZipDirectoriesMemory >> 20) + " MiB.");
  }
  open.Size += _held = held;
  return _archive.get();
}

ZipArchive::ZipArchive(std::filesystem::path file)
    : _impl(std::make_unique<Impl>(std::move(file))) {}

ZipArchive::~ZipArchive() = default;

bool ZipArchive::Contains(const std::string& name) const { return _impl->Contains(name); }

std::uint64_t ZipArchive::SizeOf(const std::string& name) const { return _impl->SizeOf(name); }

std::string ZipArchive::Read(const std::string& name) const { return _impl->Read(name); }

}  // namespace Base
