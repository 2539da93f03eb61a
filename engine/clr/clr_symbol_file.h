#pragma once
// A check of a debug symbol file before it is handed to Mono. Symbols beside a hot-fix
// assembly come from a development folder and may be half copied or damaged, and Mono reads
// them trusting every offset and count inside: a bad one crashes the process at the first
// stack trace. Check walks, within the file's bounds, everything Mono's reader follows.
//
//   if (auto reason = ClrSymbolFile::Check(bytes)) warn(*reason);  // load without symbols
//
// Two formats are known: Mono's own (.mdb, written by `mcs -debug`), checked table by table
// and stream by stream, and the portable PDB, whose metadata root and stream headers are
// checked (Mono opens its tables through its metadata loader, which bounds its reads).

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace quarle::engine {

class ClrSymbolFile {
 public:
  // Nothing when the file is sound; otherwise what is wrong with it.
  static std::optional<std::string> Check(std::span<const std::uint8_t> bytes);
};

}  // namespace quarle::engine
