#pragma once

#include <cstdint>
#include <string_view>

namespace cg::platform {

/// The CRC-32 of IEEE 802.3 (the one zlib and Python's zlib.crc32 compute), continued
/// from `crc` so that several pieces can be checked as one.
std::uint32_t crc32(std::string_view bytes, std::uint32_t crc = 0);

}  // namespace cg::platform
