#pragma once
// Breaks UTF-8 text into lines that fit a width: at spaces where a line has one, else
// between characters (Chinese has no spaces). Explicit newlines always break. Written by
// hand because SDL_ttf wraps only while rendering and cannot report the lines it made.

#include <glm/vec2.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct _TTF_Font;

namespace cg::platform {

struct TextLine {
  std::size_t offset = 0;  // bytes into the text
  std::size_t length = 0;
  int width = 0;  // pixels
};

/// Lays `text` out in `font`; `maxWidth` <= 0 means no limit. Fills `lines` and returns
/// the size of the block in pixels (widest line, lines x line height). `scratch` is a
/// buffer the caller keeps to avoid allocations.
glm::ivec2 layoutText(_TTF_Font* font, std::string_view text, int maxWidth, std::vector<TextLine>& lines,
                      std::string& scratch);

}  // namespace cg::platform
