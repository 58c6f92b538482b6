#pragma once
// The revive screen's second rewarded-ad provider, on the network installed as "second".

#include "core/base/SingleInstance.h"
#include "ui/battle/RewardedAdPlacement.h"

namespace cg {

class VideoADPlay : public RewardedAdPlacement, public SingleInstance<VideoADPlay> {
 public:
  static constexpr std::string_view c_provider = "second";
  VideoADPlay() : RewardedAdPlacement(c_provider) {}
  bool ShowAd() { return showAd(); }

 protected:
  void onCreate() override { publishInstance(); }
  void onDestroy() override { withdrawInstance(); }
};

}  // namespace cg
