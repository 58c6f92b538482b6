#pragma once
// The levels of a run on the one battle map: which portals each level opens and where,
// the crystal's level and its upgrades, and the count of defenders (player, crystal)
// that are dead and not yet revived. Owns the battle map, the parent of everything a
// run spawns.

#include "core/base/BattleState.h"
#include "core/base/HandlerBase.h"
#include "core/base/SingleInstance.h"
#include "levels/LevelPlan.h"
#include "platform/scene/Ref.h"

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace cg {

class PortalBev;
struct CryStalLevelType;

class HandlerCheckpoint : public HandlerBase, public SingleInstance<HandlerCheckpoint>, public BattleState {
 public:
  static constexpr std::string_view m_strMap = "MapRooms/TempBattleMap1";
  static constexpr std::string_view m_strCrystal = "MapRooms/Crystal";
  static constexpr std::string_view m_strPortal = "MapRooms/Portal";
  static constexpr std::string_view m_strRedPortal = "MapRooms/PortalRed";
  static constexpr std::string_view c_mapRootName = "MapaRoot";
  /// Display time of the upgrade tips, seconds.
  static constexpr float c_tipSeconds = 1.5f;

  /// How the crystal upgrade reads and spends a player's gold tally. Without one installed
  /// (tools and tests install their own) it is the gold tally of that user's PlayerBev.
  struct GoldPurse {
    /// The gold tally of the player with that user id, or none when there is no such player.
    std::function<std::optional<int>(int userId)> getGold;
    /// Adds `delta` (negative to spend) to that player's gold tally.
    std::function<void(int userId, int delta)> addGold;
  };
  static void setGoldPurse(GoldPurse purse);
  /// Development: a new run starts at `level` (1 to the last level) instead of 1, to look
  /// at later levels without playing up to them. The crystal is made as at level 1.
  static void setFirstLevel(int level);

  using SingleInstance<HandlerCheckpoint>::Instance;

  int CurrLevel() const override { return m_currLevel; }
  int CrystalLevel() const override { return m_crystalLevel; }
  int EndIndex() const override { return m_endIndex; }
  /// Logged at start-up when the map's template could not be made.
  platform::SceneObject* getMapGameObj() const override { return m_mapGameObj.get(); }
  /// The map's root object "MapaRoot".
  platform::SceneObject* getMapRoot() const { return m_gameObjMapRoot.get(); }

  /// Recycles the mobs and places the portals of level CurrLevel() + 1. False (logged,
  /// nothing placed) when the map or the crystal level's record is missing.
  bool generateNextLevel();
  /// Advances the level counter, puts the battle HUD in battle mode, creates the crystal
  /// on level 1 (later levels wake the placed props instead) and starts the portals.
  void startNextLevel();
  /// The configuration ids of the portals of level `a` (1 to 30) in opening order,
  /// drawn from the engine's random generator as level generation draws them.
  static std::vector<int> portalIds(int a);
  /// What generateNextLevel() would open if it ran now (portals, places and queues),
  /// drawn from a copy of the game's generator so the run is not disturbed. None when no
  /// next level can be generated. Anything that draws from the generator before the
  /// level starts changes what the level gets; draw the preview again after it.
  std::optional<LevelPlan> previewNextLevel() const;
  bool hasOpenPortal() const override;
  /// The portals of the level being generated or played (destroyed ones read as none).
  const std::vector<platform::Ref<PortalBev>>& portals() const { return m_listPortalBev; }

  /// Upgrades the crystal with the local player's gold.
  void makeUpgradeCrystal();
  /// Buys the next crystal level with the gold of `userId`; at the top level nothing
  /// happens, with too little gold the local player is told so.
  void doUpgradeCrystal(unsigned userId);

  void addEndIndex() override { ++m_endIndex; }
  void delEndIndex() override;

  void resetBattleData() override;
  void saveBattleCache(MsgPB::AllHandlerCache& battleCache) override;
  void parseBattleCache(const MsgPB::AllHandlerCache& battleCache) override;

 protected:
  void onCreate() override;
  void onDestroy() override {
    withdrawInstance();
    withdrawBattleState();
  }

 private:
  void createCrystal();
  const CryStalLevelType* crystalLevelType() const;

  platform::Ref<platform::SceneObject> m_gameObjMapRoot;
  platform::Ref<platform::SceneObject> m_mapGameObj;
  std::vector<platform::Ref<PortalBev>> m_listPortalBev;
  int m_currLevel = 0;
  int m_crystalLevel = 1;
  int m_endIndex = 0;
};

}  // namespace cg
