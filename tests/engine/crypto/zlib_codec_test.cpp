/*
 * Checks the zlib codec in both directions. Fixed streams pin the exact bytes Compress writes, and
 * round trips show that Inflate restores the input and reports through its second argument how
 * many bytes it read. The failure tests start from a valid stream and cut, extend or alter it, so
 * the expected result follows from that one change.
 */
#include "engine/crypto/zlib_codec.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/crypto/hex.h"

namespace quarle::engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Text(std::string_view text) { return Bytes(text.begin(), text.end()); }

Bytes Random(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  Bytes bytes(n);
  // Each call to rng gives 32 bits and the cast keeps the low 8. The standard fixes the output of
  // mt19937, so a seed gives the same bytes on every platform.
  for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
  return bytes;
}

Bytes Repetitive(std::size_t n) {
  Bytes bytes(n);
  // The literal has 12 characters, so the modulo wraps before its terminating zero and the pattern
  // repeats every 12 bytes.
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>("ABFiles.txt|"[i % 12]);
  return bytes;
}

TEST(Zlib, SmallInputsGiveTheReferenceStreams) {
  // Header 78 DA announces level 9; 03 00 is an empty final block; the trailer is Adler-32.
  EXPECT_EQ(Hex::Lower(Zlib::Compress({}, 9)), "78da030000000001");
  EXPECT_EQ(Hex::Lower(Zlib::Compress({}, Zlib::kDefaultLevel)), "789c030000000001");
  // Adler-32 of the single byte 'a' (97): the first sum is 1 + 97 = 98 and the second 0 + 98 = 98,
  // which gives 0062 0062 at the end.
  EXPECT_EQ(Hex::Lower(Zlib::Compress(Text("a"), 9)), "78da4b040000620062");
}

TEST(Zlib, RoundTripsEveryKindOfInputAtEveryBufferSize) {
  const std::vector<Bytes> inputs = {
      {}, {0x00}, {0xff}, Text("hello"), Repetitive(100'000), Random(70'000, 1)};
  for (const Bytes& input : inputs) {
    for (int level : {0, 1, 9}) {
      Bytes reference = Zlib::Compress(input, level);
      // With a one-byte buffer nearly every step runs out of room, so both directions have to
      // carry on where they stopped.
      for (std::size_t buffer : {1u, 1024u}) {
        Bytes packed = Zlib::Compress(input, level, buffer);
        // Stored blocks (level 0) are cut to the output buffer; compressed ones are not.
        if (level > 0) {
          EXPECT_EQ(packed, reference) << input.size() << " bytes, level " << level << ", buffer " << buffer;
        }
        std::size_t consumed = 0;
        EXPECT_EQ(Zlib::Inflate(packed, &consumed, buffer), input)
            << input.size() << " bytes, level " << level;
        // The count includes the header and the four checksum bytes, not just the compressed data.
        EXPECT_EQ(consumed, packed.size());
      }
    }
  }
  EXPECT_LT(Zlib::Compress(Repetitive(100'000), 9).size(), 1000u);
}

TEST(Zlib, EveryTruncationEndsWithAnErrorInsteadOfLooping) {
  Bytes packed = Zlib::Compress(Random(300, 2), 9);
  // Starts with no input at all and ends one byte short, where all the data is present and only
  // the last checksum byte is missing.
  for (std::size_t n = 0; n < packed.size(); ++n) {
    try {
      Zlib::Inflate(std::span(packed).first(n), nullptr, 1024);
      ADD_FAILURE() << "a stream cut to " << n << " of " << packed.size() << " bytes inflated";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("ends before the end of the stream"), std::string::npos)
          << n << ": " << e.what();
    }
  }
}

TEST(Zlib, BytesAfterTheStreamAreLeftUnread) {
  Bytes packed = Zlib::Compress(Text("payload"), 9);
  Bytes withTail = packed;
  for (char c : std::string("garbage after the stream")) withTail.push_back(static_cast<std::uint8_t>(c));
  std::size_t consumed = 0;
  EXPECT_EQ(Zlib::Inflate(withTail, &consumed), Text("payload"));
  EXPECT_EQ(consumed, packed.size());
}

TEST(Zlib, CorruptStreamsAreRejected) {
  Bytes packed = Zlib::Compress(Text("some text that is long enough to matter"), 9);
  Bytes badHeader = packed;
  badHeader[1] ^= 0x01;  // header check bits no longer divide by 31
  Bytes badChecksum = packed;
  badChecksum.back() ^= 0x01;
  // Drops the 2 header bytes and the 4 checksum bytes, so Inflate meets deflate data where it
  // expects a header.
  Bytes rawDeflate(packed.begin() + 2, packed.end() - 4);
  for (const Bytes* bad : {&badHeader, &badChecksum, &rawDeflate}) {
    try {
      Zlib::Inflate(*bad);
      ADD_FAILURE() << "corrupt stream inflated";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("not a valid zlib stream"), std::string::npos) << e.what();
    }
  }
}

TEST(Zlib, RejectsLevelsOutsideZlibsRange) {
  EXPECT_THROW(Zlib::Compress(Text("x"), 10), std::invalid_argument);
  // zlib itself uses -1 for its default level, so -2 is the first value below the range.
  EXPECT_THROW(Zlib::Compress(Text("x"), -2), std::invalid_argument);
  EXPECT_THROW(Zlib::Compress(Text("x"), 9, 0), std::invalid_argument);
}

}  // namespace
}  // namespace quarle::engine
