#pragma once
// A UI image: a sprite stretched over the rectangle (or fitted, keeping its aspect), or,
// with no sprite, a plain rectangle with rounded corners (panels). The fill amount
// (0..1) shows only the left part of it, for bars and cooldowns. A sprite that could not
// be loaded draws nothing.

#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace cg::platform {

class Image : public Graphic, public SpriteHolder {
 public:
  const SpriteRef& sprite() const { return m_sprite; }
  void setSprite(SpriteRef sprite) override { m_sprite = std::move(sprite); }
  float fillAmount() const { return m_fillAmount; }
  /// Clamped to 0..1.
  void setFillAmount(float amount);
  float cornerRadius() const { return m_cornerRadius; }
  void setCornerRadius(float radius) { m_cornerRadius = radius < 0.0f ? 0.0f : radius; }
  bool preserveAspect() const { return m_bPreserveAspect; }
  void setPreserveAspect(bool preserve) { m_bPreserveAspect = preserve; }
  /// Sizes the object's rectangle to the sprite's pixel size.
  void setNativeSize();

  void draw(UIDrawContext& context, const glm::mat3& toScreen, const UIRect& rect) override;

 private:
  friend void registerUiComponents();
  void drawRounded(UIDrawContext& context, const glm::mat3& toScreen, const UIRect& rect);

  SpriteRef m_sprite;
  float m_fillAmount = 1.0f;
  float m_cornerRadius = 0.0f;  // canvas units; plain rectangles only
  bool m_bPreserveAspect = false;
};

}  // namespace cg::platform
