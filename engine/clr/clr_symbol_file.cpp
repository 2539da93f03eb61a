/*
 * Decides whether a debug symbol file can be followed without leaving its bounds, and gives the
 * caller the first fault as text. Check picks the format by the leading bytes. For an .mdb,
 * MdbCheck reads the offset table, proves the range of each table it will use, and only then
 * follows the entries into the data; the counts it stores on the way are the limits for later
 * index checks, so that order matters. A portable PDB is checked through its stream list. Faults
 * travel as Unsound exceptions and end in Check.
 */
#include "engine/clr/clr_symbol_file.h"

#include "engine/clr/clr_file_cursor.h"

#include <cstring>

namespace quarle::engine {
namespace {

using detail::Refuse;
using detail::Unsound;
using Cursor = detail::FileCursor;

std::uint32_t U32At(std::span<const std::uint8_t> bytes, std::size_t at) {
  return Cursor(bytes, at, "").U32();
}

// Mono's symbol file (.mdb): a header, an offset table, then tables of fixed-size entries
// whose offsets lead into a data section of LEB128-encoded streams.
class MdbCheck {
 public:
  explicit MdbCheck(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  void Run() {
    // Covers the fixed part, 112 bytes, before the version at 8 and the offset table at 32 are
    // read.
    if (bytes_.size() < kHeaderSize) Refuse("shorter than the symbol file header");
    const std::uint32_t major = U32At(bytes_, 8);
    if (major != kMajorVersion) Refuse("symbol file version " + std::to_string(major) + ", not 50");
    Cursor table(bytes_, 32, "offset table");
    const std::uint32_t total = table.U32();
    if (total != bytes_.size())
      Refuse("says it is " + std::to_string(total) + " bytes long but has " + std::to_string(bytes_.size()) +
             " (a partial copy?)");
    const std::uint32_t dataOffset = table.U32(), dataSize = table.U32();
    Range("data section", dataOffset, dataSize);
    unitCount_ = table.U32();
    const std::uint32_t unitOffset = table.U32(), unitSize = table.U32();
    sourceCount_ = table.U32();
    const std::uint32_t sourceOffset = table.U32(), sourceSize = table.U32();
    const std::uint32_t methodCount = table.U32(), methodOffset = table.U32(), methodSize = table.U32();
    // Unused words are still read, since each read moves the cursor on to the next field.
    table.U32();  // type count
    table.U32();  // anonymous scope count
    const std::uint32_t scopeOffset = table.U32(), scopeSize = table.U32();
    table.U32();  // line base: any value
    lineRange_ = table.U32();
    opcodeBase_ = table.U32();
    // An opcode is a single byte, so a base above 255 could never be reached by a special opcode.
    if (lineRange_ == 0 || opcodeBase_ == 0 || opcodeBase_ > 255)
      Refuse("line table parameters out of range");

    Table("compile unit table", unitCount_, 8, unitOffset, unitSize);
    Table("source table", sourceCount_, 8, sourceOffset, sourceSize);
    Table("method table", methodCount, 12, methodOffset, methodSize);
    Range("anonymous scope table", scopeOffset, scopeSize);

    // Relies on the Table check above: each 8-byte entry is known to lie in the file, and its
    // second word is the offset of the data. The 8ull keeps the sum in 64 bits.
    for (std::uint32_t i = 0; i < sourceCount_; ++i) {
      Cursor source(bytes_, U32At(bytes_, sourceOffset + 8ull * i + 4), "source entry");
      source.String();  // file name
      source.Skip(33);  // id, hash, generated flag
    }
    for (std::uint32_t i = 0; i < unitCount_; ++i) {
      Cursor unit(bytes_, U32At(bytes_, unitOffset + 8ull * i + 4), "compile unit");
      Index(unit.Leb(), sourceCount_, "compile unit's source file");
    }
    // Runs last, as methods refer to compile units by number and their line tables to source
    // files.
    for (std::uint32_t i = 0; i < methodCount; ++i) Method(methodOffset + 12ull * i);
  }

 private:
  static constexpr std::size_t kHeaderSize = 32 + 20 * 4;
  static constexpr std::uint32_t kMajorVersion = 50;
  static constexpr std::uint32_t kHasColumns = 2, kHasEnds = 4;

  void Range(const char* what, std::uint64_t offset, std::uint64_t size) const {
    // Testing the offset first keeps the subtraction from wrapping. In a file of 200 bytes, offset
    // 150 with size 50 passes and size 51 does not.
    if (offset > bytes_.size() || size > bytes_.size() - offset)
      Refuse(std::string(what) + " lies outside the file");
  }
  void Table(const char* what, std::uint64_t count, std::uint64_t entry, std::uint64_t offset,
             std::uint64_t size) const {
    Range(what, offset, size);
    // The product is 64 bits wide: 0x20000000 entries of 8 bytes would come to 0 in 32 bits and
    // pass.
    if (count * entry > size)
      Refuse(std::string(what) + " is too small for its " + std::to_string(count) + " entries");
  }
  // Indices in the file count from 1, so with a count of 3 the values 1 to 3 pass and 0 is
  // refused.
  static void Index(std::uint32_t index, std::uint32_t count, const char* what) {
    if (index == 0 || index > count)
      Refuse(std::string(what) + " " + std::to_string(index) + " does not exist");
  }

  void Method(std::uint64_t entry) {
    Cursor e(bytes_, entry, "method entry");
    const std::uint32_t token = e.U32(), dataOffset = e.U32(), lineTable = e.U32();
    // The top byte of a metadata token names its table, and 0x06 is the method table: 0x06000001
    // is its first row.
    if ((token >> 24) != 0x06) Refuse("method entry with token " + std::to_string(token));
    Cursor data(bytes_, dataOffset, "method data");
    Index(data.Leb(), unitCount_, "method's compile unit");
    const std::uint32_t locals = data.Leb();
    data.Leb();  // namespace id
    // These are file offsets, with 0 for an absent table. The fields have variable length, so all
    // must be read in order to reach the flags.
    const std::uint32_t blocks = data.Leb(), scopes = data.Leb(), realName = data.Leb();
    const std::uint32_t flags = data.Leb();
    if (locals != 0) {
      Cursor c(bytes_, locals, "local variable table");
      for (std::uint32_t n = c.Leb(); n > 0; --n) {  // each entry reads at least three bytes
        c.Leb();                                     // index
        c.String();                                  // name
        c.Leb();                                     // block
      }
    }
    if (blocks != 0) {
      Cursor c(bytes_, blocks, "code block table");
      // The count is not checked beforehand: each pass consumes bytes, so a false one runs into
      // the end of the file.
      for (std::uint32_t n = c.Leb(); n > 0; --n)
        for (int field = 0; field < 4; ++field) c.Leb();  // type, parent, start, end
    }
    if (scopes != 0) {
      Cursor c(bytes_, scopes, "scope variable table");
      for (std::uint32_t n = c.Leb(); n > 0; --n) {
        c.Leb();
        c.Leb();
      }
    }
    if (realName != 0) Cursor(bytes_, realName, "method's real name").String();
    Lines(lineTable, flags);
  }

  // The line number program: standard opcodes below the opcode base, special ones (a line
  // each) above it, extended ones after a zero byte, until the end of the sequence.
  void Lines(std::uint32_t offset, std::uint32_t flags) {
    Cursor c(bytes_, offset, "line number table");
    std::uint64_t lines = 0;
    for (;;) {
      const std::uint8_t op = c.Byte();
      if (op == 0) {
        const std::uint8_t size = c.Byte();
        // Taken before the sub-opcode is read, because the size includes that byte: with size 5,
        // the sub-opcode and four more bytes are passed.
        const std::uint64_t end = c.at() + size;
        if (c.Byte() == 1) break;  // end of sequence
        c.Seek(end);
      } else if (op >= opcodeBase_) {
        ++lines;
      } else if (op == 1) {
        ++lines;  // copy
      } else if (op == 2 || op == 3) {
        c.Leb();  // advance the offset or the line
      } else if (op == 4) {
        Index(c.Leb(), sourceCount_, "line number table's source file");
      } else if (op != 8) {  // 8 adds a constant to the offset
        Refuse("line number table holds unknown opcode " + std::to_string(op));
      }
    }
    // One column per counted line comes first, then two numbers per line for the ends: 3 lines
    // give 3 and then 6. Swapping the loops would misread a file that has both.
    if ((flags & kHasColumns) != 0)
      for (std::uint64_t i = 0; i < lines; ++i) c.Leb();
    if ((flags & kHasEnds) != 0)
      for (std::uint64_t i = 0; i < 2 * lines; ++i) c.Leb();
  }

  std::span<const std::uint8_t> bytes_;
  std::uint32_t unitCount_ = 0, sourceCount_ = 0, lineRange_ = 0, opcodeBase_ = 0;
};

// A portable PDB: an ECMA-335 metadata root whose streams include "#Pdb".
void CheckPortablePdb(std::span<const std::uint8_t> bytes) {
  // An assembly's metadata root starts with the same signature, so the #Pdb stream is what tells a
  // symbol file apart.
  for (const detail::MetadataStream& stream : detail::ReadMetadataStreams(bytes)) {
    if (stream.name != "#Pdb") continue;
    if (stream.size < 20 + 4 + 8) Refuse("the #Pdb stream is too short");
    return;
  }
  Refuse("a metadata file without a #Pdb stream");
}

}  // namespace

std::optional<std::string> ClrSymbolFile::Check(std::span<const std::uint8_t> bytes) {
  constexpr std::uint8_t kMdbMagic[] = {0x14, 0xa6, 0x7f, 0xfd, 0x23, 0x26, 0xe8, 0x45};
  try {
    // The length is tested before the comparison, so an empty or very short file reaches the last
    // branch without being read past its end.
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), kMdbMagic, 8) == 0) {
      MdbCheck(bytes).Run();
    } else if (bytes.size() >= 4 && std::memcmp(bytes.data(), "BSJB", 4) == 0) {
      CheckPortablePdb(bytes);
    } else {
      return "neither a Mono symbol file nor a portable PDB";
    }
  } catch (const Unsound& e) {
    return e.reason;
  }
  return std::nullopt;
}

}  // namespace quarle::engine
