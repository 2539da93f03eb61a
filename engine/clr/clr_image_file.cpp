/*
 * Walks the PE headers, CLI header, metadata streams and tables of an assembly and gives the first
 * inconsistency as text. The stages of ImageCheck run in a fixed order because each leaves state
 * for the next: Headers fills the sections that Map searches, Streams records the heaps, and
 * Tables reads the row counts before it looks at a row. The layout is data: kTables and kCoded
 * describe the columns, and Size turns a description into a width for this file. A fault throws
 * Unsound from whatever depth it is found at, and Check turns it into the returned reason.
 */
#include "engine/clr/clr_image_file.h"

#include <array>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "engine/clr/clr_file_cursor.h"
#include "engine/clr/clr_signature_check.h"

namespace quarle::engine {
namespace {

using detail::FileCursor;
using detail::Refuse;

constexpr int kTableCount = 0x2D;  // Module (0x00) to GenericParamConstraint (0x2C)
constexpr int kNone = -1;

// The coded indices of the metadata tables: tag bits, then the table of each tag.
enum Coded {
  // These values index kCoded, so both lists must keep the same order.
  TypeDefOrRef,
  HasConstant,
  HasCustomAttribute,
  HasFieldMarshal,
  HasDeclSecurity,
  MemberRefParent,
  HasSemantics,
  MethodDefOrRef,
  MemberForwarded,
  Implementation,
  CustomAttributeType,
  ResolutionScope,
  TypeOrMethodDef,
};

// The low `bits` bits of a value are the tag, which indexes `tables`; the rest is the row. kNone
// marks a tag that has no table.
struct CodedIndex {
  int bits;
  std::vector<int> tables;
};

// A TypeDefOrRef value of 0x0D has tag 1 in its low two bits, which picks table 0x01 (TypeRef),
// and row 3 above them.
const CodedIndex kCoded[] = {
    {2, {0x02, 0x01, 0x1B}},
    {2, {0x04, 0x08, 0x17}},
    {5, {0x06, 0x04, 0x01, 0x02, 0x08, 0x09, 0x0A, 0x00, 0x0E, 0x17, 0x14, 0x11,
         0x1A, 0x1B, 0x20, 0x23, 0x26, 0x27, 0x28, 0x2A, 0x2C, 0x2B}},
    {1, {0x04, 0x08}},
    {2, {0x02, 0x06, 0x20}},
    {3, {0x02, 0x01, 0x1A, 0x06, 0x1B}},
    {1, {0x14, 0x17}},
    {1, {0x06, 0x0A}},
    {1, {0x04, 0x06}},
    {2, {0x26, 0x23, 0x27}},
    {3, {kNone, kNone, 0x06, 0x0A, kNone}},
    {2, {0x00, 0x1A, 0x23, 0x01}},
    {1, {0x02, 0x06}},
};

// A column: a fixed-size number, a heap index, a row of another table (a list: the first of a
// run of rows), or a coded index.
struct Column {
  enum Kind : char { U16, U32, String, Guid, Blob, Row, List, Code } kind;
  int target = 0;  // the table of Row and List, the coded index of Code
};

constexpr Column kU16{Column::U16}, kU32{Column::U32}, kStr{Column::String}, kGuid{Column::Guid},
    kBlob{Column::Blob};
constexpr Column Row(int table) { return {Column::Row, table}; }
// Stored like Row but checked differently: a list may start one past the last row, which a plain
// row reference may not.
constexpr Column List(int table) { return {Column::List, table}; }
constexpr Column Code(Coded coded) { return {Column::Code, coded}; }

struct Table {
  const char* name;
  std::vector<Column> columns;
};

// Indexed by table number. The tables lie in the file back to back without sizes of their own, so
// one wrong column here would shift the reading of everything after it. Constant's one-byte type
// and its padding byte are taken together as one U16.
const Table kTables[kTableCount] = {
    {"Module", {kU16, kStr, kGuid, kGuid, kGuid}},
    {"TypeRef", {Code(ResolutionScope), kStr, kStr}},
    {"TypeDef", {kU32, kStr, kStr, Code(TypeDefOrRef), List(0x04), List(0x06)}},
    {"FieldPtr", {Row(0x04)}},
    {"Field", {kU16, kStr, kBlob}},
    {"MethodPtr", {Row(0x06)}},
    {"MethodDef", {kU32, kU16, kU16, kStr, kBlob, List(0x08)}},
    {"ParamPtr", {Row(0x08)}},
    {"Param", {kU16, kU16, kStr}},
    {"InterfaceImpl", {Row(0x02), Code(TypeDefOrRef)}},
    {"MemberRef", {Code(MemberRefParent), kStr, kBlob}},
    {"Constant", {kU16, Code(HasConstant), kBlob}},
    {"CustomAttribute", {Code(HasCustomAttribute), Code(CustomAttributeType), kBlob}},
    {"FieldMarshal", {Code(HasFieldMarshal), kBlob}},
    {"DeclSecurity", {kU16, Code(HasDeclSecurity), kBlob}},
    {"ClassLayout", {kU16, kU32, Row(0x02)}},
    {"FieldLayout", {kU32, Row(0x04)}},
    {"StandAloneSig", {kBlob}},
    {"EventMap", {Row(0x02), List(0x14)}},
    {"EventPtr", {Row(0x14)}},
    {"Event", {kU16, kStr, Code(TypeDefOrRef)}},
    {"PropertyMap", {Row(0x02), List(0x17)}},
    {"PropertyPtr", {Row(0x17)}},
    {"Property", {kU16, kStr, kBlob}},
    {"MethodSemantics", {kU16, Row(0x06), Code(HasSemantics)}},
    {"MethodImpl", {Row(0x02), Code(MethodDefOrRef), Code(MethodDefOrRef)}},
    {"ModuleRef", {kStr}},
    {"TypeSpec", {kBlob}},
    {"ImplMap", {kU16, Code(MemberForwarded), kStr, Row(0x1A)}},
    {"FieldRVA", {kU32, Row(0x04)}},
    {"EncLog", {kU32, kU32}},
    {"EncMap", {kU32}},
    {"Assembly", {kU32, kU16, kU16, kU16, kU16, kU32, kBlob, kStr, kStr}},
    {"AssemblyProcessor", {kU32}},
    {"AssemblyOS", {kU32, kU32, kU32}},
    {"AssemblyRef", {kU16, kU16, kU16, kU16, kU32, kBlob, kStr, kStr, kBlob}},
    {"AssemblyRefProcessor", {kU32, Row(0x23)}},
    {"AssemblyRefOS", {kU32, kU32, kU32, Row(0x23)}},
    {"File", {kU32, kStr, kBlob}},
    {"ExportedType", {kU32, kU32, kStr, kStr, Code(Implementation)}},
    {"ManifestResource", {kU32, kU32, kStr, Code(Implementation)}},
    {"NestedClass", {Row(0x02), Row(0x02)}},
    {"GenericParam", {kU16, kU16, Code(TypeOrMethodDef), kStr}},
    {"MethodSpec", {Code(MethodDefOrRef), kBlob}},
    {"GenericParamConstraint", {Row(0x2A), Code(TypeDefOrRef)}},
};

constexpr int kMethodDef = 0x06, kFieldRva = 0x1D, kStandAloneSig = 0x11;
// Rows are the low 24 bits of a token.
constexpr std::uint32_t kMaxRows = 0x00FFFFFF;

// `address` is relative to the loaded image, `rawOffset` to the file; Map converts from one to the
// other.
struct Section {
  std::uint32_t address, rawSize, rawOffset;
};

// `present` is separate from `size` so that a second stream of the same name is noticed even when
// the first was empty.
struct Heap {
  std::uint64_t offset = 0;  // in the file
  std::uint32_t size = 0;
  bool present = false;
};

// One pass over one file. It only views the bytes, which must outlive it, and its members are
// filled stage by stage, so an object serves a single Run.
class ImageCheck {
 public:
  explicit ImageCheck(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  void Run() {
    const std::uint64_t metadata = Headers();
    Streams(metadata);
    Tables();
  }

 private:
  // The PE headers, the sections and the CLI header; the metadata's offset in the file.
  std::uint64_t Headers() {
    // The DOS header is 0x40 bytes long, and its last four hold the offset of the PE header.
    if (bytes_.size() < 0x40 || bytes_[0] != 'M' || bytes_[1] != 'Z') Refuse("not a PE image (no MZ header)");
    const std::uint32_t pe = FileCursor(bytes_, 0x3C, "PE header offset").U32();
    FileCursor signature(bytes_, pe, "PE header");
    if (signature.U32() != 0x00004550) Refuse("no PE signature");
    // The 64-bit constant keeps a PE offset near the 32-bit limit from wrapping to a small one;
    // the cursor then refuses it as outside the file.
    FileCursor coff(bytes_, pe + 4ull, "COFF header");
    coff.Skip(2);
    const std::uint16_t sectionCount = coff.U16();
    coff.Skip(12);
    const std::uint16_t optionalSize = coff.U16();
    // Four signature bytes and the 20 bytes of the COFF header come first.
    const std::uint64_t optional = pe + 24ull;
    FileCursor header(bytes_, optional, "optional header");
    const std::uint16_t magic = header.U16();
    if (magic != 0x10B && magic != 0x20B) Refuse("an optional header of unknown kind");
    // The directory count sits further back in PE32+ (0x20B) than in PE32 (0x10B), whose
    // address-sized fields are narrower.
    const std::uint64_t directoryCountAt = magic == 0x10B ? 92 : 108;
    // Room for the count and 15 directories of eight bytes: a PE32 header needs at least 92 + 4 +
    // 120 = 216 bytes.
    if (optionalSize < directoryCountAt + 4 + 15 * 8) Refuse("an optional header too short for the CLI header");
    const std::uint32_t directories = FileCursor(bytes_, optional + directoryCountAt, "optional header").U32();
    if (directories < 15) Refuse("no CLI header directory");
    // The CLI header is directory 14 counted from zero, which is why fewer than 15 are refused
    // above.
    FileCursor cliDirectory(bytes_, optional + directoryCountAt + 4 + 14 * 8, "optional header");
    const std::uint32_t cliAddress = cliDirectory.U32();

    if (sectionCount == 0 || sectionCount > 96) Refuse(std::to_string(sectionCount) + " sections");
    // The section table begins where the declared size of the optional header ends, whatever its
    // kind.
    FileCursor table(bytes_, optional + optionalSize, "section table");
    for (int i = 0; i < sectionCount; ++i) {
      // An entry is 40 bytes: name and virtual size are skipped, three fields are read, and the
      // last 16 bytes are skipped.
      table.Skip(12);
      Section s{};
      s.address = table.U32();
      s.rawSize = table.U32();
      s.rawOffset = table.U32();
      table.Skip(16);
      if (s.rawOffset > bytes_.size() || s.rawSize > bytes_.size() - s.rawOffset)
        Refuse("section " + std::to_string(i + 1) + " lies outside the file (a partial copy?)");
      sections_.push_back(s);
    }

    FileCursor cli(bytes_, Map(cliAddress, 72, "the CLI header"), "CLI header");
    if (cli.U32() < 72) Refuse("a CLI header shorter than 72 bytes");
    cli.Skip(4);
    const std::uint32_t metadataAddress = cli.U32();
    metadataSize_ = cli.U32();
    // Mapping the whole size also proves that the metadata lies in the file, which the subspan in
    // Streams depends on.
    return Map(metadataAddress, metadataSize_, "the metadata");
  }

  // Where `size` bytes at the relative virtual address `address` are in the file: inside one
  // section's raw data, as the runtime maps them.
  std::uint64_t Map(std::uint32_t address, std::uint64_t size, const std::string& what) const {
    // With a section at address 0x2000, raw offset 0x200 and raw size 0x400, address 0x2010 maps
    // to 0x210 and at most 0x3F0 bytes fit. The test for a lower address must come first, as the
    // unsigned subtraction would wrap.
    for (const Section& s : sections_) {
      if (address < s.address || address - s.address >= s.rawSize) continue;
      if (size > s.rawSize - (address - s.address)) Refuse(what + " runs past the end of its section");
      return s.rawOffset + (address - s.address);
    }
    Refuse(what + " lies outside the image's sections");
  }

  void Streams(std::uint64_t metadata) {
    const auto root = bytes_.subspan(metadata, metadataSize_);
    for (const detail::MetadataStream& stream : detail::ReadMetadataStreams(root)) {
      // "#~" and "#-" share one slot, so a file that has both is refused as having two. Streams of
      // other names are passed over.
      Heap* heap = stream.name == "#~" || stream.name == "#-" ? &tables_
                   : stream.name == "#Strings"               ? &strings_
                   : stream.name == "#US"                    ? &userStrings_
                   : stream.name == "#GUID"                  ? &guids_
                   : stream.name == "#Blob"                  ? &blobs_
                                                             : nullptr;
      if (heap == nullptr) continue;
      if (heap->present) Refuse("two " + stream.name + " streams");
      *heap = {metadata + stream.offset, stream.size, true};
    }
    // The other heaps may be missing. Their size then stays 0, and a #Strings or #Blob index, even
    // 0, is refused when a row uses it.
    if (!tables_.present) Refuse("no metadata tables stream");
    // Names are read up to their terminating zero, which must be inside the heap.
    if (strings_.size != 0 && bytes_[strings_.offset + strings_.size - 1] != 0)
      Refuse("the #Strings heap does not end with a terminated name");
  }

  // Works in two passes, since the width of a column can depend on the row count of a table that
  // comes later.
  void Tables() {
    FileCursor header(bytes_.subspan(tables_.offset, tables_.size), 4, "metadata tables stream");
    header.Skip(2);  // version
    heapSizes_ = header.Byte();
    header.Skip(1);
    const std::uint64_t valid = header.U64();
    header.Skip(8);  // sorted
    // Bit t of the mask marks table t as present, and only present tables have a count: a mask of
    // 5 is followed by counts for Module and TypeDef. The loop covers all 64 bits so that an
    // unknown table is refused; its count would otherwise be read as the start of the rows.
    for (int t = 0; t < 64; ++t) {
      if ((valid & (1ull << t)) == 0) continue;
      if (t >= kTableCount) Refuse("metadata table 0x" + Hex(t) + " is not a table of an assembly");
      rows_[t] = header.U32();
      if (rows_[t] > kMaxRows) Refuse(std::string(kTables[t].name) + " table of " + std::to_string(rows_[t]) + " rows");
    }
    // The cursor counts from the start of the stream, while CheckRow works with offsets in the
    // file.
    std::uint64_t at = tables_.offset + header.at();
    const std::uint64_t end = tables_.offset + tables_.size;
    for (int t = 0; t < kTableCount; ++t) {
      std::uint64_t rowSize = 0;
      for (const Column& c : kTables[t].columns) rowSize += Size(c);
      // Since every table is tested before its rows are walked, `at` never passes `end` and the
      // subtraction cannot wrap. The product is computed in 64 bits.
      if (rows_[t] * rowSize > end - at) Refuse(std::string("the ") + kTables[t].name + " table runs past its stream");
      for (std::uint32_t row = 0; row < rows_[t]; ++row) at = CheckRow(t, row, at);
    }
  }

  // Checks the cells of one row and returns the file offset of the next. `row` counts from zero,
  // but metadata and the messages count rows from one.
  std::uint64_t CheckRow(int t, std::uint32_t row, std::uint64_t at) {
    const Table& table = kTables[t];
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
      const Column& c = table.columns[i];
      FileCursor cell(bytes_, at, "metadata table");
      const std::uint32_t value = Size(c) == 2 ? cell.U16() : cell.U32();
      at = cell.at();
      const auto where = [&] { return std::string(table.name) + " row " + std::to_string(row + 1) + ": "; };
      switch (c.kind) {
        case Column::U16:
        case Column::U32:
          // An address of zero means a method without a body here, such as an abstract one.
          if (t == kMethodDef && i == 0 && value != 0) MethodBody(value, where());
          // The row gives an address but no length, so just the first byte is mapped.
          if (t == kFieldRva && i == 0) Map(value, 1, where() + "the field's data");
          break;
        case Column::String:
          // Streams has made sure that the heap ends in a zero, so a name that starts inside it
          // also ends inside it.
          if (value >= strings_.size) Refuse(where() + "a name outside the #Strings heap");
          break;
        case Column::Guid:
          // GUIDs are numbered from one in units of 16 bytes, and zero means none: a heap of 32
          // bytes accepts 0, 1 and 2.
          if (value > guids_.size / 16) Refuse(where() + "a GUID outside the #GUID heap");
          break;
        case Column::Blob:
          Blob(value, where());
          // Blobs that are not signatures, such as constants and custom attribute values, get the
          // bounds check alone.
          if (const auto signature = SignatureColumn(t); signature && signature->first == i)
            Signature(signature->second, value, where());
          break;
        case Column::Row:
          if (value == 0 || value > rows_[c.target])
            Refuse(where() + "row " + std::to_string(value) + " of the " + kTables[c.target].name +
                   " table, which has " + std::to_string(rows_[c.target]));
          break;
        case Column::List: {
          // The first row of a run; runs follow each other, the last may be empty.
          std::uint32_t& previous = listStarts_[t][i];
          // One past the last row is an empty run: with five Field rows a start of 6 passes and 7
          // does not. A start lower than that of the row before would make the earlier run end
          // before it begins.
          if (value == 0 || value > rows_[c.target] + 1ull || value < previous)
            Refuse(where() + "a run of " + kTables[c.target].name + " rows starting at " + std::to_string(value));
          previous = value;
          break;
        }
        case Column::Code: {
          const CodedIndex& coded = kCoded[c.target];
          const std::uint32_t tag = value & ((1u << coded.bits) - 1), target = value >> coded.bits;
          if (tag >= coded.tables.size() || coded.tables[tag] == kNone)
            Refuse(where() + "a reference of unknown kind " + std::to_string(tag));
          // Unlike a plain row reference, a coded one may have row 0, the null reference: a
          // TypeDef without a base type uses it.
          if (target > rows_[coded.tables[tag]])
            Refuse(where() + "row " + std::to_string(target) + " of the " + kTables[coded.tables[tag]].name +
                   " table, which has " + std::to_string(rows_[coded.tables[tag]]));
          break;
        }
      }
    }
    return at;
  }

  // The bytes a column takes in this file, 2 or 4. It reads heapSizes_ and rows_, so it is right
  // only once all the counts are in.
  std::uint64_t Size(const Column& c) const {
    switch (c.kind) {
      case Column::U16:
        return 2;
      case Column::U32:
        return 4;
      case Column::String:
        return (heapSizes_ & 0x01) != 0 ? 4 : 2;
      case Column::Guid:
        return (heapSizes_ & 0x02) != 0 ? 4 : 2;
      case Column::Blob:
        return (heapSizes_ & 0x04) != 0 ? 4 : 2;
      case Column::Row:
      case Column::List:
        return rows_[c.target] < 0x10000 ? 2 : 4;
      case Column::Code: {
        const CodedIndex& coded = kCoded[c.target];
        // The largest table the index can name decides the width. TypeDefOrRef spends two bits on
        // the tag and leaves 14 for the row, so 16383 rows still fit in two bytes and 16384 need
        // four.
        std::uint32_t most = 0;
        for (const int table : coded.tables)
          if (table != kNone && rows_[table] > most) most = rows_[table];
        return most < (1u << (16 - coded.bits)) ? 2 : 4;
      }
    }
    return 4;
  }

  // The column of `table` that holds a signature, and its kind; none for other tables.
  static std::optional<std::pair<std::size_t, detail::SignatureKind>> SignatureColumn(int table) {
    using Kind = detail::SignatureKind;
    // Column numbers count from zero in the table's kTables entry and must follow any change
    // there; MethodDef's signature is its fifth column, number 4.
    switch (table) {
      case 0x04:  // Field
        return std::pair{2, Kind::Field};
      case 0x0A:  // MemberRef
        return std::pair{2, Kind::MemberRef};
      case 0x17:  // Property
        return std::pair{2, Kind::Property};
      case kMethodDef:
        return std::pair{4, Kind::Method};
      case kStandAloneSig:
        return std::pair{0, Kind::Locals};
      case 0x1B:  // TypeSpec
        return std::pair{0, Kind::TypeSpec};
      case 0x2B:  // MethodSpec
        return std::pair{1, Kind::MethodSpec};
      default:
        return std::nullopt;
    }
  }

  void Signature(detail::SignatureKind kind, std::uint32_t index, const std::string& where) const {
    const auto [start, length] = BlobAt(index, where);
    // The row counts of TypeDef, TypeRef and TypeSpec, in the tag order of TypeDefOrRef.
    const detail::SignatureTables tables{rows_[0x02], rows_[0x01], rows_[0x1B]};
    detail::CheckSignature(bytes_.subspan(blobs_.offset + start, length), kind, tables, where);
  }

  // A blob: its compressed length and its bytes inside the #Blob heap.
  void Blob(std::uint32_t index, const std::string& where) const { BlobAt(index, where); }

  // Where a blob's bytes start in the #Blob heap, and how many there are.
  std::pair<std::uint64_t, std::uint32_t> BlobAt(std::uint32_t index, const std::string& where) const {
    if (index >= blobs_.size) Refuse(where + "a signature outside the #Blob heap");
    FileCursor blob(bytes_.subspan(blobs_.offset, blobs_.size), index, "the #Blob heap");
    // The top bits of the first byte tell how long the length itself is: 03 is 3, 81 02 is 258,
    // and C0 00 40 00 is 16384.
    const std::uint8_t lead = blob.Byte();
    std::uint32_t length = lead;
    if ((lead & 0x80) != 0) {
      if ((lead & 0xC0) == 0x80) {
        length = ((lead & 0x3Fu) << 8) | blob.Byte();
      } else if ((lead & 0xE0) == 0xC0) {
        // Each Byte() moves the cursor, and C++ does not fix the order in which operands of | are
        // evaluated, so the reads are split into statements.
        length = ((lead & 0x1Fu) << 24) | (static_cast<std::uint32_t>(blob.Byte()) << 16);
        length |= static_cast<std::uint32_t>(blob.Byte()) << 8;
        length |= blob.Byte();
      } else {
        Refuse(where + "a blob with a bad length");
      }
    }
    // The cursor now stands behind the length prefix, so this compares with the bytes really left
    // in the heap.
    if (length > blobs_.size - blob.at()) Refuse(where + "a blob that runs past the #Blob heap");
    return {blob.at(), length};
  }

  // A method's header and code, and its extra sections (exception clauses), inside a section.
  void MethodBody(std::uint32_t address, const std::string& where) const {
    const std::uint64_t start = Map(address, 1, where + "the method body");
    FileCursor body(bytes_, start, "method body");
    const std::uint8_t first = body.Byte();
    // A tiny header is one byte with the code size in its upper six bits: 0x2A means 10 bytes of
    // code, 11 with the header.
    if ((first & 0x03) == 0x02) {
      Map(address, 1ull + (first >> 2), where + "the method body");
      return;
    }
    if ((first & 0x03) != 0x03) Refuse(where + "a method body of unknown format");
    const std::uint16_t flags = static_cast<std::uint16_t>(first | (body.Byte() << 8));
    // The top four bits give the size of a fat header in four-byte units, so 3 stands for the 12
    // bytes counted below.
    if ((flags >> 12) != 3) Refuse(where + "a method header of unknown size");
    body.Skip(2);  // max stack
    const std::uint32_t codeSize = body.U32();
    const std::uint32_t locals = body.U32();
    // Zero means no locals. Otherwise the top byte of the token names the table and the rest the
    // row: 0x11000001 is row 1 of StandAloneSig.
    if (locals != 0 && ((locals >> 24) != kStandAloneSig || (locals & kMaxRows) == 0 ||
                        (locals & kMaxRows) > rows_[kStandAloneSig]))
      Refuse(where + "the method's locals have no signature");
    // Summed in 64 bits, as a code size close to the 32-bit limit would wrap and pass as a short
    // body.
    std::uint64_t length = 12ull + codeSize;
    Map(address, length, where + "the method body");
    if ((flags & 0x08) == 0) return;
    // More sections: each begins on a four-byte boundary after the previous one.
    for (int count = 0;; ++count) {
      if (count == 64) Refuse(where + "too many method body sections");
      // `length` is measured from the start of the method: 12 bytes of header and 5 of code make
      // 17, and the next section starts at 20.
      length = (length + 3) & ~3ull;
      // The section's four header bytes are mapped before they are read directly from bytes_.
      const std::uint64_t at = Map(address, length + 4, where + "a method body section");
      const std::uint8_t kind = bytes_[at];
      // Bit 0x40 marks a fat section with a 24-bit size; a small one has a single size byte.
      // Either size includes the four header bytes, hence the minimum below.
      const std::uint32_t size = (kind & 0x40) != 0
                                     ? bytes_[at + 1] | (bytes_[at + 2] << 8) | (bytes_[at + 3] << 16)
                                     : bytes_[at + 1];
      if (size < 4) Refuse(where + "an empty method body section");
      length += size;
      Map(address, length, where + "a method body section");
      if ((kind & 0x80) == 0) return;
    }
  }

  // Always two digits: 45 gives "2D".
  static std::string Hex(int value) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    return {kDigits[(value >> 4) & 15], kDigits[value & 15]};
  }

  std::span<const std::uint8_t> bytes_;
  std::vector<Section> sections_;
  std::uint32_t metadataSize_ = 0;
  Heap tables_, strings_, userStrings_, guids_, blobs_;
  std::uint8_t heapSizes_ = 0;
  // Tables that are absent keep a count of 0, so a reference to any row of theirs is refused.
  std::array<std::uint32_t, kTableCount> rows_{};
  // The last list start seen, by table and column, kept from row to row. The second index is the
  // column number; the highest list column in kTables is 5.
  std::array<std::array<std::uint32_t, 8>, kTableCount> listStarts_{};
};

}  // namespace

// An empty result means that no fault was found. Only Unsound becomes a reason; other exceptions,
// such as std::bad_alloc, reach the caller.
std::optional<std::string> ClrImageFile::Check(std::span<const std::uint8_t> bytes) {
  try {
    ImageCheck(bytes).Run();
  } catch (const detail::Unsound& e) {
    return e.reason;
  }
  return std::nullopt;
}

}  // namespace quarle::engine
