/*
 * Walks one metadata signature by recursive descent, only to prove that it can be read: nothing is
 * built or returned, and the first fault ends the walk through Refuse. Run picks the grammar for
 * the kind of signature, and Method, Parameter and Type call one another for the nested parts.
 * They share one read position, which only Byte moves, and Peek tests for the blob's end before a
 * byte is read. Type references are held against the row counts the caller passes in, so those
 * must be known beforehand.
 */
#include "engine/clr/clr_signature_check.h"

#include "engine/clr/clr_file_cursor.h"

namespace quarle::engine::detail {
namespace {

// Element types (ECMA-335 II.23.1.16).
enum : std::uint8_t {
  kVoid = 0x01,
  kString = 0x0E,
  kPtr = 0x0F,
  kByRef = 0x10,
  kValueType = 0x11,
  kClass = 0x12,
  kVar = 0x13,
  kArray = 0x14,
  kGenericInst = 0x15,
  kTypedByRef = 0x16,
  kIntPtr = 0x18,
  kUIntPtr = 0x19,
  kFnPtr = 0x1B,
  kObject = 0x1C,
  kSzArray = 0x1D,
  kMVar = 0x1E,
  kRequiredModifier = 0x1F,
  kOptionalModifier = 0x20,
  kSentinel = 0x41,
  kPinned = 0x45,
};

// Deeper nesting than any compiler writes (List<List<…>> of 64 levels) is refused, which
// also bounds this walk.
constexpr int kMaxDepth = 64;
constexpr std::uint32_t kMaxCount = 0xFFFF;

class SignatureWalk {
 public:
  // Keeps references to the tables and the location text, so both must outlive the walk;
  // CheckSignature's walker is a temporary that ends within the call.
  SignatureWalk(std::span<const std::uint8_t> blob, const SignatureTables& tables, const std::string& where)
      : blob_(blob), tables_(tables), where_(where) {}

  void Run(SignatureKind kind) {
    switch (kind) {
      case SignatureKind::Field:
        Expect(0x06);
        Modifiers();
        Type(0);
        break;
      case SignatureKind::Method:
        Method(0);
        break;
      case SignatureKind::MemberRef:
        // Peek leaves the lead byte in place, so the nested Run meets the same 0x06 and consumes
        // it with Expect.
        if (Peek() == 0x06) {
          Run(SignatureKind::Field);
        } else {
          Method(0);
        }
        break;
      case SignatureKind::Property: {
        // Bit 0x20 marks an instance property and is masked out, so 0x08 and 0x28 both pass.
        if ((Byte() & ~0x20) != 0x08) Fail("a property signature of the wrong kind");
        const std::uint32_t count = Count();
        Modifiers();
        Type(0);
        for (std::uint32_t i = 0; i < count; ++i) Parameter(0);
        break;
      }
      case SignatureKind::Locals:
        if (Peek() != 0x07) {
          Method(0);  // a call site's signature
          break;
        }
        Byte();
        for (std::uint32_t i = 0, count = Count(); i < count; ++i) {
          Modifiers();
          if (Peek() == kPinned) Byte();
          Parameter(0);
        }
        break;
      case SignatureKind::TypeSpec:
        Type(0);
        break;
      case SignatureKind::MethodSpec:
        Expect(0x0A);
        for (std::uint32_t i = 0, count = Count(); i < count; ++i) Type(0);
        break;
    }
  }

 private:
  // No separator is added, so the caller's text must end with its own.
  [[noreturn]] void Fail(const std::string& what) const { Refuse(where_ + what); }

  std::uint8_t Peek() {
    if (at_ >= blob_.size()) Fail("a signature that ends too soon");
    return blob_[at_];
  }
  std::uint8_t Byte() {
    const std::uint8_t b = Peek();
    ++at_;
    return b;
  }
  void Expect(std::uint8_t lead) {
    if (Byte() != lead) Fail("a signature of the wrong kind");
  }
  // A compressed unsigned number (II.23.2).
  std::uint32_t Number() {
    const std::uint8_t lead = Byte();
    // The top bits of the lead byte give the length: 0x7F is 127 in one byte, 0x80 0x80 is 128 in
    // two, 0xC0 0x00 0x40 0x00 is 16384 in four.
    if ((lead & 0x80) == 0) return lead;
    if ((lead & 0xC0) == 0x80) return ((lead & 0x3Fu) << 8) | Byte();
    if ((lead & 0xE0) != 0xC0) Fail("a signature with a bad number");
    std::uint32_t value = lead & 0x1Fu;
    for (int i = 0; i < 3; ++i) value = (value << 8) | Byte();
    return value;
  }
  // Bounds a loop before it starts: with 3 bytes left, a count of 4 is refused. The subtraction
  // cannot wrap, since at_ never passes the blob's end.
  std::uint32_t Count() {
    const std::uint32_t count = Number();
    // Each item takes at least one byte.
    if (count > kMaxCount || count > blob_.size() - at_) Fail("a signature whose count runs past it");
    return count;
  }

  void TypeReference() {
    const std::uint32_t coded = Number();
    const std::uint32_t row = coded >> 2;
    const std::uint32_t rows[] = {tables_.typeDefs, tables_.typeRefs, tables_.typeSpecs};
    // Must precede the row check, because rows has no element for tag 3. Rows count from 1: coded
    // 0x09 is tag 1, row 2, so it needs at least two type references.
    if ((coded & 3) == 3) Fail("a signature naming a type of unknown kind");
    if (row == 0 || row > rows[coded & 3]) Fail("a signature naming a type that is not in the tables");
  }

  void Modifiers() {
    while (Peek() == kRequiredModifier || Peek() == kOptionalModifier) {
      Byte();
      TypeReference();
    }
  }

  void Method(int depth) {
    const std::uint8_t flags = Byte();
    if ((flags & 0x0F) > 5 || (flags & 0x80) != 0) Fail("a method signature of unknown calling convention");
    if ((flags & 0x10) != 0) Number();  // generic parameter count
    // Covers the parameters alone: the return type comes before them, and a sentinel among them is
    // not counted.
    const std::uint32_t count = Count();
    Modifiers();
    // Void is accepted only here and as the target of a pointer; Type itself refuses it.
    if (Peek() == kVoid) {
      Byte();
    } else {
      Parameter(depth);
    }
    for (std::uint32_t i = 0; i < count; ++i) {
      if (Peek() == kSentinel) Byte();  // the variable arguments of a call site follow
      Modifiers();
      Parameter(depth);
    }
  }

  void Parameter(int depth) {
    Modifiers();
    if (Peek() == kTypedByRef) {
      Byte();
      return;
    }
    if (Peek() == kByRef) Byte();
    Type(depth);
  }

  void Type(int depth) {
    if (depth > kMaxDepth) Fail("a signature that nests too deep");
    const std::uint8_t element = Byte();
    // These elements are complete in one byte; those in the switch carry more data.
    if ((element >= 0x02 && element <= kString) || element == kTypedByRef || element == kIntPtr ||
        element == kUIntPtr || element == kObject)
      return;
    switch (element) {
      case kPtr:
        Modifiers();
        if (Peek() == kVoid) {
          Byte();
        } else {
          Type(depth + 1);
        }
        return;
      case kByRef:
        Type(depth + 1);
        return;
      case kValueType:
      case kClass:
        TypeReference();
        return;
      case kVar:
      case kMVar:
        Number();
        return;
      case kArray: {
        Type(depth + 1);
        Number();  // rank
        for (std::uint32_t i = 0, sizes = Count(); i < sizes; ++i) Number();
        for (std::uint32_t i = 0, bounds = Count(); i < bounds; ++i) Number();
        return;
      }
      case kGenericInst: {
        const std::uint8_t kind = Byte();
        if (kind != kClass && kind != kValueType) Fail("a generic instance of neither a class nor a struct");
        TypeReference();
        const std::uint32_t arguments = Count();
        if (arguments == 0) Fail("a generic instance without arguments");
        for (std::uint32_t i = 0; i < arguments; ++i) Type(depth + 1);
        return;
      }
      case kFnPtr:
        // Passing the depth on makes function pointers nested in one another meet the same limit
        // as nested types.
        Method(depth + 1);
        return;
      case kSzArray:
        Modifiers();
        Type(depth + 1);
        return;
      default:
        // The digit is made a std::string first, because adding a char to a literal would move a
        // pointer instead of joining text.
        Fail("a signature with unknown element type 0x" + std::string{"0123456789ABCDEF"[element >> 4]} +
             "0123456789ABCDEF"[element & 15]);
    }
  }

  std::span<const std::uint8_t> blob_;
  const SignatureTables& tables_;
  const std::string& where_;
  std::size_t at_ = 0;
};

}  // namespace

void CheckSignature(std::span<const std::uint8_t> blob, SignatureKind kind, const SignatureTables& tables,
                    const std::string& where) {
  SignatureWalk(blob, tables, where).Run(kind);
}

}  // namespace quarle::engine::detail
