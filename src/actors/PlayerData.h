#pragma once
// The player's role data plus the run's tallies: gold to spend and mobs killed.

#include "actors/RoleData.h"

#include <array>

namespace cg {

class PlayerData : public RoleData {
 public:
  enum class TallyType : int { GOLD = 0, KILLS = 1, MAX = 2 };

  /// A tally outside the array reads 0 and is not written.
  int getTally(TallyType t) const { return inArray(t) ? m_arrayCount[index(t)] : 0; }
  void initTally(TallyType t, int n) {
    if (inArray(t)) m_arrayCount[index(t)] = n;
  }
  void addTally(TallyType t, int n) {
    if (inArray(t)) m_arrayCount[index(t)] += n;
  }
  /// No floor: spending is checked by the buyer, not here.
  void delTally(TallyType t, int n) {
    if (inArray(t)) m_arrayCount[index(t)] -= n;
  }

 private:
  static bool inArray(TallyType t) { return static_cast<int>(t) >= 0 && t < TallyType::MAX; }
  static std::size_t index(TallyType t) { return static_cast<std::size_t>(t); }

  std::array<int, static_cast<std::size_t>(TallyType::MAX)> m_arrayCount{};
};

}  // namespace cg
