/*
 * Asks fontconfig for a font file that covers simplified Chinese, first by family name and then by
 * language alone. The lookups run only if FcInit succeeds, which g_started records so that
 * releaseFontLocator() calls FcFini only then and a repeated release does nothing.
 */
#include "platform/ui/FontLocator.h"

#include <fontconfig/fontconfig.h>

namespace cg::platform {
namespace {

bool g_started = false;

/// The file fontconfig picks for a pattern, or empty.
std::string match(const char* pattern) {
  std::string file;
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
  if (!pat) return file;
  // Matching expects both the configured and the default substitutions to have been applied to the
  // pattern.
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
      // The path belongs to the found pattern, so it is copied before that pattern is destroyed.
      file = reinterpret_cast<const char*>(path);
    }
    FcPatternDestroy(found);
  }
  FcPatternDestroy(pat);
  return file;
}

}  // namespace

std::string locateUiFont(std::string& why) {
  std::string file;
  if (FcInit()) {
    g_started = true;
    // The family is only a preference: a face fontconfig substitutes for it is accepted too if it
    // covers zh-cn.
    file = match("WenQuanYi Micro Hei:lang=zh-cn");
    if (file.empty()) file = match(":lang=zh-cn");
  }
  if (file.empty()) {
    why = "no font for simplified Chinese found through fontconfig (\":lang=zh-cn\"); install fonts-wqy-microhei";
  }
  return file;
}

void releaseFontLocator() {
  if (g_started) FcFini();
  g_started = false;
}

}  // namespace cg::platform
