#pragma once
// The UI font: a CJK face (see FontLocator for where it is found), so both languages
// render with one font. Opened once per pixel size. Needs no display, so the headless
// back end measures text the same way.

#include <map>
#include <string>

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;  // NOLINT: SDL_ttf's own spelling

namespace cg::platform {

class FontLibrary {
 public:
  FontLibrary() = default;
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  /// The font at a pixel size (clamped to 4..512); none when no font can be found or
  /// opened (logged once, naming what was looked for).
  TTF_Font* font(int pixelSize);
  /// The font file in use; empty when none was found.
  const std::string& file();

  static FontLibrary& shared();

 private:
  void locate();

  std::string m_file;
  bool m_bLocated = false;
  bool m_bFailed = false;
  bool m_bTtfStarted = false;
  std::map<int, TTF_Font*> m_fonts;
};

}  // namespace cg::platform
