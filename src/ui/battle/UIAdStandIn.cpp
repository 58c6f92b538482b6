#include "ui/battle/UIAdStandIn.h"

#include "platform/ads/AdServices.h"
#include "platform/ads/StandInAdService.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"

#include <cmath>
#include <string>

namespace cg {

void UIAdStandIn::onCreate() {
  UIBevBase::onCreate();
  if (platform::Button* b = m_btnClose.get()) m_closeToken = b->addClickListener([this] { onBtnCloseClick(); });
}

void UIAdStandIn::onBtnCloseClick() {
  if (platform::StandInAdService* ad = platform::AdServices::shared().showingStandIn()) {
    ad->endView(platform::AdViewResult::SKIPPED);
  }
  doHide();
}

void UIAdStandIn::onFrameTick(float) {
  const platform::StandInAdService* ad = platform::AdServices::shared().showingStandIn();
  if (!ad) {
    doHide();
    return;
  }
  if (platform::TextLabel* label = m_textCountdown.get()) {
    // Rounds up, so 4.2 seconds left reads 5 and 0 appears only when no time remains.
    const std::string text = std::to_string(static_cast<int>(std::ceil(ad->secondsLeft())));
    if (label->text() != text) label->setText(text);
  }
}

}  // namespace cg
