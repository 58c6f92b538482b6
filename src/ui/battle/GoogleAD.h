#pragma once
// The revive screen's first rewarded-ad provider, on the network installed as "first".

#include "core/base/SingleInstance.h"
#include "ui/battle/RewardedAdPlacement.h"

namespace cg {

class GoogleAD : public RewardedAdPlacement, public SingleInstance<GoogleAD> {
 public:
  static constexpr std::string_view c_provider = "first";
  GoogleAD() : RewardedAdPlacement(c_provider) {}
  bool adIsLoad() const { return isReady(); }

 protected:
  void onCreate() override { publishInstance(); }
  void onDestroy() override { withdrawInstance(); }
};

}  // namespace cg
