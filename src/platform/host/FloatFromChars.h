#pragma once
// std::from_chars for double (the general format, as the "C" locale writes it), also with a
// standard library that has only the integer overloads (libc++ before 17, as in the web
// toolchain). Where the library has it, this is that function.

#include <charconv>

namespace cg::platform::host {

/// Parses the longest number at the start of [first, last): no leading space, no '+',
/// no hexadecimal form. `value` is set only on success; a number beyond double's range
/// (either way) reports std::errc::result_out_of_range.
std::from_chars_result floatFromChars(const char* first, const char* last, double& value);

/// The same on the C library's strtod: what floatFromChars is where the standard library
/// lacks the overload (kept apart so that it can be checked against std::from_chars).
std::from_chars_result floatFromCharsByStrtod(const char* first, const char* last, double& value);

}  // namespace cg::platform::host
