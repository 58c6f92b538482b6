#pragma once
// The props the player placed in the current run: buying and placing them on the cells
// inside the crystal's defence range, taking them back for a full refund, waking and
// resting them with each level, the target queries of mobs and homing bullets, and
// their part of the suspended run.

#include "actors/PlayerPropsInfo.h"
#include "core/base/HandlerBase.h"
#include "core/base/SingleInstance.h"

#include <glm/vec2.hpp>

#include <map>
#include <string_view>
#include <vector>

namespace cg {

struct PlayerPropsType;

class HandlerPlayerProps : public HandlerBase, public SingleInstance<HandlerPlayerProps> {
 public:
  /// Display time of the placement tips, seconds.
  static constexpr float c_tipSeconds = 1.5f;

  /// Where a position would put a prop.
  struct PosCheck {
    glm::ivec2 putPos{0, 0};  ///< the cell
    bool canPut = false;      ///< inside the range and free
    bool bView = false;       ///< inside the range
  };
  /// What a placement did.
  enum class PutResult { NO_RECORD, PLACED, NOT_ENOUGH_GOLD, CELL_TAKEN, OUT_OF_RANGE };

  /// The cell of a world position: each coordinate rounded to the nearest integer,
  /// exact halves to the even one.
  static glm::ivec2 cellOf(const glm::vec2& pos);
  /// The cell lies within the current crystal level's defence radius.
  static bool inDefRange(const glm::ivec2& cell);
  /// One of the nine cells the crystal stands on.
  static bool isReservedCell(const glm::ivec2& cell) { return cell.x >= -1 && cell.x <= 1 && cell.y >= -1 && cell.y <= 1; }

  PosCheck checkPos(const glm::vec2& transPos) const;
  /// Places the prop selected on the battle HUD at `pos`.
  PutResult putPlayerProps(const glm::vec2& pos);
  /// Buys and places a prop of `playerPropsType` on the cell of `pos`, or tells the
  /// player why not.
  PutResult putPlayerProps(const PlayerPropsType* playerPropsType, const glm::vec2& pos);
  /// Takes back the prop on the cell of `transPos` and refunds its full price; false
  /// when the cell is empty or reserved.
  bool recoverPlayerProps(const glm::vec2& transPos);

  /// The nearest living breakable prop when it is strictly nearer to `pos` than the
  /// crystal, else the crystal; nullptr when neither exists.
  platform::SceneObject* getNearPropsGB(const glm::vec2& pos) const;
  /// A random one of the living crystal and the living breakable props; nullptr when none.
  platform::SceneObject* getRandomPropsGB() const;

  /// A level after the first starts: placed props go back to fighting, placing ends.
  void onBattleStart();
  /// A level was cleared: dead props free their cells, the others heal and rest, the
  /// crystal collects the level's gold and placing begins.
  void onBattleEnd();
  /// Shows the placement marker on the local player.
  void openPutTip();

  void resetBattleData() override;
  void saveBattleCache(MsgPB::AllHandlerCache& battleCache) override;
  void parseBattleCache(const MsgPB::AllHandlerCache& battleCache) override;

  const std::vector<PlayerPropsInfo>& placedProps() const { return m_listMapPropsInfo; }
  /// Occupied cells: the nine reserved ones first, then one per placed prop.
  const std::vector<glm::ivec2>& takenCells() const { return m_listHasPropsPos; }
  bool hintTip() const { return m_bHintTip; }

  /// A prop of kind `propsId` killed a mob (for the run's report).
  void addPropKill(int propsId) { ++m_dicKillsByProps[propsId]; }
  const std::map<int, int>& killsByProps() const { return m_dicKillsByProps; }
  /// Props bought this run, by kind (restored ones are not counted).
  const std::map<int, int>& boughtByProps() const { return m_dicBoughtByProps; }

 protected:
  void onCreate() override;

 private:
  /// Creates the prop's object on the map at `cell` and records it; nullptr on failure.
  platform::SceneObject* createProp(const PlayerPropsType& type, const glm::ivec2& cell);
  void showTip(std::string_view key) const;
  void setPlacingMode(bool bValue) const;
  void closePutTip() const;
  void resetCells();

  std::vector<PlayerPropsInfo> m_listMapPropsInfo;
  std::vector<glm::ivec2> m_listHasPropsPos;
  bool m_bHintTip = false;
  std::map<int, int> m_dicKillsByProps;
  std::map<int, int> m_dicBoughtByProps;
};

}  // namespace cg
