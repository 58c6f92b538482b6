/*
 * Rebuilds a widget tree by hand, property by property, going down through the children. Each
 * object gets just those of the three components its model has, so a property added to one of them
 * must be added here too or copies will lack it.
 */
#include "ui/battle/WidgetCopy.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/TextLabel.h"

namespace cg {

using platform::SceneObject;

SceneObject* copyImageWidget(const SceneObject& model, SceneObject& parent) {
  // Keeping the name lets lookups by name work in the copy as in the model.
  SceneObject* copy = parent.createChild(model.name());
  if (const auto* rect = model.getComponent<platform::RectLayout>()) {
    auto* r = copy->addComponent<platform::RectLayout>();
    r->setAnchors(rect->anchorMin(), rect->anchorMax());
    r->setPivot(rect->pivot());
    r->setSizeDelta(rect->sizeDelta());
    r->setAnchoredPosition(rect->anchoredPosition());
  }
  if (const auto* image = model.getComponent<platform::Image>()) {
    auto* i = copy->addComponent<platform::Image>();
    i->setSprite(image->sprite());
    i->setColor(image->color());
    i->setCornerRadius(image->cornerRadius());
    i->setPreserveAspect(image->preserveAspect());
    i->setRaycastTarget(image->raycastTarget());
  }
  if (const auto* label = model.getComponent<platform::TextLabel>()) {
    auto* l = copy->addComponent<platform::TextLabel>();
    l->setText(label->text());
    l->setFontSize(label->fontSize());
    l->setColor(label->color());
    l->setAlignment(label->alignment());
    l->setVerticalAlignment(label->verticalAlignment());
    l->setWrap(label->wrap());
    l->setShrinkToFit(label->shrinkToFit(), label->minFontSize());
    l->setRaycastTarget(label->raycastTarget());
  }
  // The parent must not be the model or lie inside it: the copy would then be part of the tree
  // being walked, and the recursion would not end.
  for (std::size_t k = 0; k < model.childCount(); ++k) copyImageWidget(*model.child(k), *copy);
  return copy;
}

}  // namespace cg
