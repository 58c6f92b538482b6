#pragma once
// Where the UI font comes from, which differs by host: on a desktop fontconfig finds a face
// that covers simplified Chinese (WenQuanYi Micro Hei on Debian); in a browser, which has
// no fontconfig, the font is packaged with the game at a known path.

#include <string>

namespace cg::platform {

/// The UI font's file; empty when there is none, with `why` saying what was looked for.
std::string locateUiFont(std::string& why);

/// Releases what the lookup keeps (fontconfig's caches, which read as leaks at exit).
void releaseFontLocator();

}  // namespace cg::platform
