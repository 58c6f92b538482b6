/*
 * Returns the packaged font path if a regular file is there; filesystem errors count as missing
 * instead of throwing, through the error code.
 */
#include "platform/ui/FontLocator.h"

#include <filesystem>

namespace cg::platform {

std::string locateUiFont(std::string& why) {
  const std::filesystem::path file = CG_PACKAGED_FONT_FILE;
  std::error_code ec;
  if (std::filesystem::is_regular_file(file, ec)) return file.string();
  why = "the packaged UI font " + file.string() + " is missing from the game's data";
  return {};
}

void releaseFontLocator() {}

}  // namespace cg::platform
