#pragma once
// Registers the UI components (Canvas, RectLayout, Image, TextLabel, Button, Slider)
// and their template fields with the shared component registry. Text alignments are
// written as "left" / "center" / "right" and "top" / "middle" / "bottom". The RectLayout
// field "size" is its size delta: the full size when both anchors meet, the amount added
// to the anchor span when they do not (-20 = 10 in from each side).

#include "platform/scene/FieldCodec.h"
#include "platform/ui/TextCache.h"

namespace cg::platform {

void registerUiComponents();

template <>
struct FieldCodec<TextAlign> {
  static bool decode(const nlohmann::json& j, TextAlign& out, std::string& error);
};
template <>
struct FieldCodec<TextVerticalAlign> {
  static bool decode(const nlohmann::json& j, TextVerticalAlign& out, std::string& error);
};

}  // namespace cg::platform
