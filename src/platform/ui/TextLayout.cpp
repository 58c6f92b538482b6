/*
 * Splits text at newlines, then cuts each paragraph into lines no wider than the limit, and
 * returns the size of the whole block. Lines are byte ranges into the caller's text, so they are
 * valid only together with that text. The font library counts characters where the ranges count
 * bytes, and `bytesOfChars` converts between the two.
 */
#include "platform/ui/TextLayout.h"

#include <SDL_ttf.h>

#include <algorithm>

namespace cg::platform {
namespace {

/// Bytes taken by the first `count` characters of `s`.
std::size_t bytesOfChars(std::string_view s, int count) {
  // UTF-8 continuation bytes have the top bits 10 and belong to the character before them: two
  // characters of "éa" take 3 bytes.
  std::size_t i = 0;
  while (i < s.size() && count > 0) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    --count;
  }
  return i;
}

int widthOf(TTF_Font* font, std::string_view s, std::string& scratch) {
  if (s.empty()) return 0;
  // SDL_ttf reads up to a terminating zero, which a view into a longer text does not have.
  scratch.assign(s);
  int w = 0, h = 0;
  TTF_SizeUTF8(font, scratch.c_str(), &w, &h);
  return w;
}

void layoutParagraph(TTF_Font* font, std::string_view text, std::size_t begin, std::size_t end, int maxWidth,
                     std::vector<TextLine>& lines, std::string& scratch) {
  // An empty paragraph still yields a line, so blank lines take up height.
  if (begin == end) {
    lines.push_back(TextLine{begin, 0, 0});
    return;
  }
  while (begin < end) {
    const std::string_view rest = text.substr(begin, end - begin);
    if (maxWidth <= 0) {
      lines.push_back(TextLine{begin, rest.size(), widthOf(font, rest, scratch)});
      return;
    }
    scratch.assign(rest);
    int extent = 0, count = 0;
    TTF_MeasureUTF8(font, scratch.c_str(), maxWidth, &extent, &count);
    const std::size_t fits = bytesOfChars(rest, count);
    if (fits >= rest.size()) {
      lines.push_back(TextLine{begin, rest.size(), extent});
      return;
    }
    std::size_t length = 0, next = 0;
    // The search includes the byte just after the fitting part: if 11 bytes of "hello world foo"
    // fit, the space at 11 is found and "world" stays on the line. A space at 0 is refused, as it
    // would make an empty line.
    const std::size_t space = rest.rfind(' ', fits);
    if (space != std::string_view::npos && space > 0) {
      length = space;
      next = space + 1;
    } else {
      // Without this minimum, a width narrower than one character would leave `begin` in place and
      // loop forever.
      length = std::max<std::size_t>(fits, bytesOfChars(rest, 1));  // at least one character
      next = length;
    }
    while (length > 0 && rest[length - 1] == ' ') --length;
    while (next < rest.size() && rest[next] == ' ') ++next;
    lines.push_back(TextLine{begin, length, widthOf(font, rest.substr(0, length), scratch)});
    begin += next;
  }
}

}  // namespace

glm::ivec2 layoutText(_TTF_Font* font, std::string_view text, int maxWidth, std::vector<TextLine>& lines,
                      std::string& scratch) {
  lines.clear();
  if (!font) return {0, 0};
  std::size_t begin = 0;
  while (true) {
    const std::size_t newline = text.find('\n', begin);
    const std::size_t end = newline == std::string_view::npos ? text.size() : newline;
    layoutParagraph(font, text, begin, end, maxWidth, lines, scratch);
    // Tested after the paragraph is laid out, so empty text gives one empty line and a final
    // newline adds one.
    if (newline == std::string_view::npos) break;
    begin = newline + 1;
  }
  int width = 0;
  for (const TextLine& line : lines) width = std::max(width, line.width);
  // Lines are a line skip apart; the last one needs the full glyph height.
  const int count = static_cast<int>(lines.size());
  // Three lines with a skip of 30 and a font height of 34 make 2 * 30 + 34 = 94 pixels.
  return {width, count == 0 ? 0 : (count - 1) * TTF_FontLineSkip(font) + TTF_FontHeight(font)};
}

}  // namespace cg::platform
