#pragma once
// Base64 text with the standard alphabet and "=" padding, the form every saved message
// takes in the preference store. Written here because the Debian options either wrap
// lines (libb64) or come inside a crypto library whose block decoder keeps the padding
// bytes and skips whitespace (OpenSSL); saved values need a strict, exact decoder.

#include <string>
#include <string_view>

namespace cg::base64 {

/// Appends the Base64 text of `bytes` to `out` (cleared first).
void encode(std::string_view bytes, std::string& out);
std::string encode(std::string_view bytes);

/// Decodes `text` into `out` (cleared first). Only canonical text is accepted: a length
/// that is a multiple of 4, alphabet characters only, at most two "=" at the very end,
/// and zero bits in the unused part of the last character. Returns false otherwise
/// (`out` is then unspecified). The empty text decodes to no bytes.
bool decode(std::string_view text, std::string& out);

}  // namespace cg::base64
