/*
 * Converts between bytes and Base64 text, three bytes to four characters at a time, through a
 * 24-bit number cut into 8-bit or 6-bit pieces. Both directions treat the last, incomplete group
 * separately. Decoding looks characters up in a table built at compile time from the same alphabet
 * that encoding uses, so the two cannot drift apart.
 */
#include "persist/Base64.h"

#include <array>
#include <cstdint>

namespace cg::base64 {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Lies outside the valid values 0 to 63, so it cannot be mistaken for a character's value.
constexpr std::uint8_t kInvalid = 0xFF;

constexpr std::array<std::uint8_t, 256> makeDecodeTable() {
  std::array<std::uint8_t, 256> table{};
  for (auto& v : table) v = kInvalid;
  for (std::size_t i = 0; i < kAlphabet.size(); ++i)
    table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::uint8_t>(i);
  return table;
}
constexpr auto kDecode = makeDecodeTable();

}  // namespace

// `bytes` must not point into `out`, which is cleared before the input is read.
void encode(std::string_view bytes, std::string& out) {
  out.clear();
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  // The step through unsigned char keeps bytes from 0x80 up from being sign-extended into the
  // neighbouring bits.
  const auto at = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[k])); };
  for (; i + 3 <= bytes.size(); i += 3) {
    // "Man" is 0x4D616E, which splits into 19, 22, 5 and 46 and gives "TWFu".
    const std::uint32_t v = at(i) << 16 | at(i + 1) << 8 | at(i + 2);
    out += kAlphabet[v >> 18 & 63];
    out += kAlphabet[v >> 12 & 63];
    out += kAlphabet[v >> 6 & 63];
    out += kAlphabet[v & 63];
  }
  const std::size_t rest = bytes.size() - i;
  // One byte fills the first character and two bits of the second, the rest being zero: "M" gives
  // "TQ==".
  if (rest == 1) {
    const std::uint32_t v = at(i) << 16;
    out += kAlphabet[v >> 18 & 63];
    out += kAlphabet[v >> 12 & 63];
    out += "==";
  } else if (rest == 2) {
    const std::uint32_t v = at(i) << 16 | at(i + 1) << 8;
    out += kAlphabet[v >> 18 & 63];
    out += kAlphabet[v >> 12 & 63];
    out += kAlphabet[v >> 6 & 63];
    out += '=';
  }
}

std::string encode(std::string_view bytes) {
  std::string out;
  encode(bytes, out);
  return out;
}

bool decode(std::string_view text, std::string& out) {
  out.clear();
  if (text.size() % 4 != 0) return false;
  if (text.empty()) return true;
  // "=" is not in the decode table, so one anywhere but the end fails below.
  std::size_t padding = 0;
  // The text has at least four characters here, so the last but one exists.
  if (text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
  out.reserve(text.size() / 4 * 3);
  // A padded last group is left out of the main loop, which would reject its "=".
  const std::size_t full = text.size() - (padding ? 4 : 0);
  const auto value = [&](std::size_t k) { return kDecode[static_cast<unsigned char>(text[k])]; };
  for (std::size_t i = 0; i < full; i += 4) {
    const std::uint8_t a = value(i), b = value(i + 1), c = value(i + 2), d = value(i + 3);
    if (a == kInvalid || b == kInvalid || c == kInvalid || d == kInvalid) return false;
    const std::uint32_t v = std::uint32_t{a} << 18 | std::uint32_t{b} << 12 | std::uint32_t{c} << 6 | d;
    out += static_cast<char>(v >> 16 & 0xFF);
    out += static_cast<char>(v >> 8 & 0xFF);
    out += static_cast<char>(v & 0xFF);
  }
  if (padding) {
    const std::size_t i = full;
    const std::uint8_t a = value(i), b = value(i + 1);
    if (a == kInvalid || b == kInvalid) return false;
    if (padding == 2) {
      if ((b & 0x0F) != 0) return false;  // non-canonical: stray bits after the last byte
      out += static_cast<char>((a << 2 | b >> 4) & 0xFF);
    } else {
      const std::uint8_t c = value(i + 2);
      // Three characters carry 18 bits for two bytes, so the low two must be zero: "TWE=" passes
      // and "TWF=" is refused.
      if (c == kInvalid || (c & 0x03) != 0) return false;
      const std::uint32_t v = std::uint32_t{a} << 18 | std::uint32_t{b} << 12 | std::uint32_t{c} << 6;
      out += static_cast<char>(v >> 16 & 0xFF);
      out += static_cast<char>(v >> 8 & 0xFF);
    }
  }
  return true;
}

}  // namespace cg::base64
