#pragma once
// The buff choice screen as the blessing sequence sees it: it is given the offer, shown,
// and hides itself once the player has picked. The screen stands above the skills; the
// sequence reaches it through the screen manager as this face (UIMgr::findUIAs).

#include <vector>

namespace cg {

struct BuffType;

class IBuffChoice {
 public:
  /// Fills one card per offered buff; cards beyond the offer are hidden.
  virtual void refreshBuffData(const std::vector<const BuffType*>& buffTypes) = 0;

 protected:
  ~IBuffChoice() = default;
};

}  // namespace cg
