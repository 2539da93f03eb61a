#pragma once
// The grammar of the signatures in an assembly's #Blob heap (fields, methods, properties,
// locals, type specifications, generic instantiations), walked within the blob: the runtime
// asserts on an element type it does not know, on a type reference of a bad kind, and reads
// past the blob when a count is wrong. Part of ClrImageFile's check; a fault refuses the image
// (detail::Unsound).

#include <cstdint>
#include <span>
#include <string>

namespace quarle::engine::detail {

enum class SignatureKind { Field, Method, MemberRef, Property, Locals, TypeSpec, MethodSpec };

struct SignatureTables {
  std::uint32_t typeDefs = 0, typeRefs = 0, typeSpecs = 0;
};

void CheckSignature(std::span<const std::uint8_t> blob, SignatureKind kind, const SignatureTables& tables,
                    const std::string& where);

}  // namespace quarle::engine::detail
