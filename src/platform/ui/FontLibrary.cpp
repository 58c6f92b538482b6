#include "platform/ui/FontLibrary.h"

#include "platform/log/Log.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>

namespace cg::platform {
namespace {

/// The file fontconfig picks for a pattern, or empty.
std::string match(const char* pattern) {
  std::string file;
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
  if (!pat) return file;
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  if (FcPattern* found = FcFontMatch(nullptr, pat, &result)) {
    FcChar8* path = nullptr;
    FcLangSet* langs = nullptr;
    // fontconfig always answers something; keep it only if it really covers Chinese.
    if (FcPatternGetString(found, FC_FILE, 0, &path) == FcResultMatch &&
        FcPatternGetLangSet(found, FC_LANG, 0, &langs) == FcResultMatch &&
        FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("zh-cn")) != FcLangDifferentLang) {
      file = reinterpret_cast<const char*>(path);
    }
    FcPatternDestroy(found);
  }
  FcPatternDestroy(pat);
  return file;
}

}  // namespace

FontLibrary::~FontLibrary() {
  for (auto& [size, font] : m_fonts) TTF_CloseFont(font);
  m_fonts.clear();
  if (m_bTtfStarted) TTF_Quit();
  // Releases fontconfig's caches, which would otherwise read as leaks at exit.
  if (m_bFontconfigStarted) FcFini();
}

void FontLibrary::locate() {
  m_bLocated = true;
  if (TTF_Init() != 0) {
    log::error("cannot start the font renderer: {0}", TTF_GetError());
    m_bFailed = true;
    return;
  }
  m_bTtfStarted = true;
  if (FcInit()) {
    m_bFontconfigStarted = true;
    m_file = match("WenQuanYi Micro Hei:lang=zh-cn");
    if (m_file.empty()) m_file = match(":lang=zh-cn");
  }
  if (m_file.empty()) {
    log::error("no font for simplified Chinese found through fontconfig (\":lang=zh-cn\"); install fonts-wqy-microhei");
    m_bFailed = true;
  }
}

const std::string& FontLibrary::file() {
  if (!m_bLocated) locate();
  return m_file;
}

TTF_Font* FontLibrary::font(int pixelSize) {
  if (!m_bLocated) locate();
  if (m_bFailed) return nullptr;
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
