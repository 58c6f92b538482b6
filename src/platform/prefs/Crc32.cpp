/*
 * Computes a CRC-32 byte by byte from a table of 256 remainders built at compile time.
 */
#include "platform/prefs/Crc32.h"

#include <array>

namespace cg::platform {
namespace {

constexpr std::array<std::uint32_t, 256> makeTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}
constexpr auto kTable = makeTable();

}  // namespace

std::uint32_t crc32(std::string_view bytes, std::uint32_t crc) {
  // Undoes the closing inversion of the previous piece, so crc32("b", crc32("a")) equals
  // crc32("ab").
  crc = ~crc;
  for (const char b : bytes) crc = kTable[(crc ^ static_cast<unsigned char>(b)) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

}  // namespace cg::platform
