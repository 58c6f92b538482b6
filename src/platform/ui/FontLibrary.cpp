/*
 * Finds the UI font on first use and keeps one open handle per pixel size. Both font() and file()
 * trigger locate(), which runs once whatever its outcome. The library owns the handles and closes
 * them itself, so callers must not.
 */
#include "platform/ui/FontLibrary.h"

#include "platform/log/Log.h"
#include "platform/ui/FontLocator.h"

#include <SDL_ttf.h>

#include <algorithm>

namespace cg::platform {

FontLibrary::~FontLibrary() {
  // Fonts have to be closed before TTF_Quit shuts down the library they belong to.
  for (auto& [size, font] : m_fonts) TTF_CloseFont(font);
  m_fonts.clear();
  if (m_bTtfStarted) TTF_Quit();
  releaseFontLocator();
}

void FontLibrary::locate() {
  m_bLocated = true;
  if (TTF_Init() != 0) {
    log::error("cannot start the font renderer: {0}", TTF_GetError());
    m_bFailed = true;
    return;
  }
  m_bTtfStarted = true;
  std::string why;
  m_file = locateUiFont(why);
  if (m_file.empty()) {
    log::error("{0}", why);
    m_bFailed = true;
  }
}

const std::string& FontLibrary::file() {
  if (!m_bLocated) locate();
  return m_file;
}

TTF_Font* FontLibrary::font(int pixelSize) {
  if (!m_bLocated) locate();
  // One failure is final: the flag is tested before the map, so later calls at any size return
  // null without logging again.
  if (m_bFailed) return nullptr;
  // Clamping before the lookup lets requests for 2 and 4 share one entry.
  pixelSize = std::clamp(pixelSize, 4, 512);
  if (const auto it = m_fonts.find(pixelSize); it != m_fonts.end()) return it->second;
  TTF_Font* font = TTF_OpenFontIndex(m_file.c_str(), pixelSize, 0);
  if (!font) {
    log::error("cannot open the font {0}: {1}", m_file, TTF_GetError());
    m_bFailed = true;
    return nullptr;
  }
  m_fonts.emplace(pixelSize, font);
  return font;
}

FontLibrary& FontLibrary::shared() {
  static FontLibrary library;
  return library;
}

}  // namespace cg::platform
