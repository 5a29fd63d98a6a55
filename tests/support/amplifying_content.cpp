#include "support/amplifying_content.h"

#include <zlib.h>

#include <stdexcept>

namespace Testing {
namespace {

void AppendBigEndian(std::string& bytes, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(value >> shift);
}

void AppendLittleEndian(std::string& bytes, std::uint64_t value, int size) {
  for (int i = 0; i < size; ++i) bytes += static_cast<char>(value >> (8 * i));
}

std::uint32_t Crc(std::uint32_t crc, std::string_view bytes) {
  return static_cast<std::uint32_t>(
      crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

std::string Header(std::uint32_t width, std::uint32_t height, int depth, int colour) {
  std::string header;
  AppendBigEndian(header, width);
  AppendBigEndian(header, height);
  header += {static_cast<char>(depth), static_cast<char>(colour), 0, 0, 0};
  return header;
}

constexpr std::string_view Signature = "\x89PNG\r\n\x1a\n";

// Deflates what `text` writes, in pieces: as a zlib stream, or raw as a ZIP entry has it.
struct Deflated {
  std::string Bytes;
  std::uint64_t Size = 0;
  std::uint32_t Crc = 0;
};

Deflated Deflate(const TextWriter& text, bool isRaw) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, isRaw ? -15 : 15, 9,
                   Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("deflateInit2");
  }
  Deflated deflated;
  const auto pump = [&](std::string_view input, int flush) {
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    stream.avail_in = static_cast<uInt>(input.size());
    char block[1 << 16];
    do {
      stream.next_out = reinterpret_cast<Bytef*>(block);
      stream.avail_out = sizeof block;
      deflate(&stream, flush);
      deflated.Bytes.append(block, sizeof block - stream.avail_out);
    } while (stream.avail_out == 0);
  };
  deflated.Size = text([&](std::string_view piece) {
    deflated.Crc = Crc(deflated.Crc, piece);
    pump(piece, Z_NO_FLUSH);
  });
  pump({}, Z_FINISH);
  deflateEnd(&stream);
  return deflated;
}

struct ZipEntry {
  std::string Name;
  std::uint64_t Offset;
  const Deflated* Data;
};

std::string LocalHeader(const std::string& name, const Deflated& data) {
  std::string header;
  AppendLittleEndian(header, 0x04034b50, 4);
  AppendLittleEndian(header, 20, 2);    // The version needed.
  AppendLittleEndian(header, 0, 2);     // Flags.
  AppendLittleEndian(header, 8, 2);     // Deflated.
  AppendLittleEndian(header, 0, 2);     // Time.
  AppendLittleEndian(header, 0x21, 2);  // 1 January 1980.
  AppendLittleEndian(header, data.Crc, 4);
  AppendLittleEndian(header, data.Bytes.size(), 4);
  AppendLittleEndian(header, data.Size, 4);
  AppendLittleEndian(header, name.size(), 2);
  AppendLittleEndian(header, 0, 2);  // Extra field.
  return header + name;
}

std::string Directory(const std::vector<ZipEntry>& entries, std::uint64_t offset,
                      int emptyExtraFields) {
  std::string extraFields;
  for (int i = 0; i < emptyExtraFields; ++i) AppendLittleEndian(extraFields, 0xCAFE, 4);
  std::string directory;
  for (const ZipEntry& entry : entries) {
    AppendLittleEndian(directory, 0x02014b50, 4);
    AppendLittleEndian(directory, 20, 2);  // Made by.
    // From here to the name's length it is the local header's.
    directory += LocalHeader(entry.Name, *entry.Data).substr(4, 24);
    AppendLittleEndian(directory, extraFields.size(), 2);
    AppendLittleEndian(directory, 0, 2);  // Comment.
    AppendLittleEndian(directory, 0, 2);  // Disk.
    AppendLittleEndian(directory, 0, 2);  // Internal attributes.
    AppendLittleEndian(directory, 0, 4);  // External attributes.
    AppendLittleEndian(directory, entry.Offset, 4);
    directory += entry.Name + extraFields;
  }
  std::string end;
  AppendLittleEndian(end, 0x06054b50, 4);
  AppendLittleEndian(end, 0, 4);  // Disks.
  AppendLittleEndian(end, entries.size(), 2);
  AppendLittleEndian(end, entries.size(), 2);
  AppendLittleEndian(end, directory.size(), 4);
  AppendLittleEndian(end, offset, 4);
  AppendLittleEndian(end, 0, 2);  // Comment.
  return directory + end;
}

}  // namespace

std::string PngChunk(std::string_view type, std::string_view data) {
  std::string chunk;
  AppendBigEndian(chunk, static_cast<std::uint32_t>(data.size()));
  const std::string body = std::string(type) + std::string(data);
  chunk += body;
  AppendBigEndian(chunk, Crc(0, body));
  return chunk;
}

std::string BlankPng(std::uint32_t width, std::uint32_t height) {
  const std::string row((width + 7) / 8 + 1, '\0');  // A filter byte, then the pixels.
  const Deflated rows = Deflate(
      [&](const auto& sink) {
        for (std::uint32_t y = 0; y < height; ++y) sink(row);
        return std::uint64_t{row.size()} * height;
      },
      /*isRaw=*/false);
  return std::string(Signature) + PngChunk("IHDR", Header(width, height, 1, 0)) +
         PngChunk("IDAT", rows.Bytes) + PngChunk("IEND", "");
}

std::string PngClaimingChunk(std::uint32_t claimed) {
  std::string png = std::string(Signature) + PngChunk("IHDR", Header(1, 1, 8, 6));
  AppendBigEndian(png, claimed);
  return png + "IDAT" + std::string(13, 'x');
}

std::string PngWithEmptyImageData() {
  return std::string(Signature) + PngChunk("IHDR", Header(1, 1, 8, 6)) + PngChunk("IDAT", "") +
         PngChunk("IEND", "");
}

TextWriter NestedArrays(std::uint64_t bytes, int depth) {
  return [bytes, depth](const std::function<void(std::string_view)>& sink) {
    const std::string opening = "{\"Name\": \"Wave\", \"Padding\": [";
    const std::string unit = std::string(depth, '[') + std::string(depth, ']') + ',';
    std::uint64_t written = opening.size();
    sink(opening);
    std::string block;
    while (block.size() + unit.size() <= (1 << 16)) block += unit;
    for (; written + block.size() + 3 < bytes; written += block.size()) sink(block);
    sink("[]]}");
    return written + 4;
  };
}

std::string ZipWithSharedText(const std::vector<std::pair<std::string, std::string>>& texts,
                              const std::vector<std::string>& sharing, const TextWriter& shared,
                              int emptyExtraFields) {
  std::vector<Deflated> data;
  data.reserve(texts.size() + 1);
  std::string zip;
  std::vector<ZipEntry> entries;
  const auto add = [&](const std::string& name, Deflated deflated) {
    data.push_back(std::move(deflated));
    entries.push_back({name, zip.size(), &data.back()});
    zip += LocalHeader(name, data.back()) + data.back().Bytes;
  };
  for (const auto& [name, text] : texts) {
    add(name, Deflate(
                  [&](const auto& sink) {
                    sink(text);
                    return std::uint64_t{text.size()};
                  },
                  /*isRaw=*/true));
  }
  if (!sharing.empty()) {
    add(sharing[0], Deflate(shared, /*isRaw=*/true));
    for (std::size_t i = 1; i < sharing.size(); ++i) {
      entries.push_back({sharing[i], entries.back().Offset, &data.back()});
    }
  }
  return zip + Directory(entries, zip.size(), emptyExtraFields);
}

}  // namespace Testing
