#include "platform/host/FloatFromChars.h"

#include <cerrno>
#include <cstdlib>
#include <string>

namespace cg::platform::host {

std::from_chars_result floatFromChars(const char* first, const char* last, double& value) {
#ifdef __cpp_lib_to_chars
  return std::from_chars(first, last, value);
#else
  return floatFromCharsByStrtod(first, last, value);
#endif
}

std::from_chars_result floatFromCharsByStrtod(const char* first, const char* last, double& value) {
  // strtod reads a terminated copy (the range need not be terminated). It takes forms
  // from_chars refuses, which are refused first: leading space and '+' end the parse at
  // once, and "0x" parses as the 0 before it.
  const char* digits = first != last && *first == '-' ? first + 1 : first;
  if (digits == last || *digits == '+' || *digits == ' ' || (*digits >= '\t' && *digits <= '\r')) {
    return {first, std::errc::invalid_argument};
  }
  std::string copy(first, last);
  if (last - digits >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    copy.resize(static_cast<std::size_t>(digits - first) + 1);
  }
  char* end = nullptr;
  errno = 0;
  const double parsed = std::strtod(copy.c_str(), &end);
  const auto consumed = end - copy.c_str();
  if (consumed == 0) return {first, std::errc::invalid_argument};
  if (errno == ERANGE) return {first + consumed, std::errc::result_out_of_range};
  value = parsed;
  return {first + consumed, std::errc()};
}

}  // namespace cg::platform::host
