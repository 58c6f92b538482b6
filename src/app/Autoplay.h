#pragma once
// A stand-in player for headless and demo runs. It plays the run as a person would,
// through the screens and their buttons: it presses the main menu's start button, then
// plays through the same commands the joystick and the buttons issue: it circles the
// crystal, keeps its distance from mobs, attacks whenever a mob is within the gun's reach
// (aiming is the input layer's usual nearest-visible-mob search) and casts the attached
// skill now and then when mobs are close. After a level it picks a blessing card by a
// fixed preference, buys and places props by a fixed plan, upgrades the crystal when the
// gold allows, and presses next level.

#include "platform/scene/Component.h"

#include <glm/vec2.hpp>

#include <array>
#include <string>
#include <vector>

namespace cg::platform {
class Scene;
}

namespace cg {
class PlayerBev;
struct BuffType;
}  // namespace cg

namespace cg::app {

class Autoplay : public platform::Component {
 public:
  /// Radius of the circle around the crystal the player keeps to.
  static constexpr float c_orbitRadius = 3.5f;
  /// Mobs closer than this push the chosen direction away from them.
  static constexpr float c_keepAway = 3.0f;
  /// Game seconds between two status lines in the log.
  static constexpr float c_reportSeconds = 10.0f;
  /// The attached skill is cast when a mob is this close, at most once per interval.
  static constexpr float c_attachRange = 5.0f;
  static constexpr float c_attachInterval = 2.0f;

  /// Blessing lines in the order the stand-in player wants them: damage first, then
  /// fire rate, then staying alive. Lines not listed come after, in offer order; a line
  /// the player already holds is raised before any new one.
  static constexpr std::array<int, 13> c_blessingPreference = {2, 3, 10, 13, 1, 5, 8, 9, 4, 11, 6, 7, 12};
  /// One step of the prop plan: buy a prop of this kind and place it on this cell.
  struct PropStep {
    int propsId;
    glm::ivec2 cell;
  };
  /// The props the stand-in player buys between levels, in this order, each as soon as
  /// the gold allows (a step whose cell is outside the crystal's range waits for an
  /// upgrade): a turret beside the crystal first, a frost trap on the way in, then a
  /// tesla coil, mines and a barricade to draw the mobs, and more turrets.
  /// Ids: 1 frost trap, 2 barricade, 3 mine, 4 turret, 5 tesla coil.
  static constexpr std::array<PropStep, 9> c_propPlan = {{{4, {2, 1}},
                                                          {1, {3, -2}},
                                                          {4, {-2, -1}},
                                                          {5, {0, 2}},
                                                          {3, {-3, 2}},
                                                          {2, {0, -3}},
                                                          {1, {-3, -2}},
                                                          {4, {2, -2}},
                                                          {5, {-1, -3}}}};
  /// Within this distance of a cell's centre the player counts as standing on it.
  static constexpr float c_onCell = 0.2f;

  /// Game seconds spent on each card screen and between levels before pressing on, so a
  /// person watching can follow.
  static constexpr float c_thinkSeconds = 0.6f;

  /// The card the stand-in player picks among `offer` holding `heldBuffs`, or -1 for none.
  static int chooseBlessing(const std::vector<const BuffType*>& offer, const std::vector<int>& heldBuffs);

  /// Adds the autoplay object to the scene.
  static Autoplay* install(platform::Scene& scene);

  /// The direction a player at `pos` should move in, given the mobs around it.
  static glm::vec2 chooseDirection(glm::vec2 pos);
  /// Distance to the nearest active mob, or a huge number.
  static float nearestMobDistance(glm::vec2 pos, glm::vec2* nearestPos = nullptr);
  /// A mob the gun can aim at from `pos`: nothing that stops a bullet lies between.
  static bool mobInSight(glm::vec2 pos);

  int runsStarted() const { return m_runsStarted; }
  int cardsPicked() const { return m_cardsPicked; }
  int crystalUpgrades() const { return m_crystalUpgrades; }
  int levelsStarted() const { return m_levelsStarted; }
  int propsPlaced() const { return m_planStep; }
  /// The first run is the suspended one, resumed from the main menu.
  void setResume(bool resume) { m_bResume = resume; }
  /// How the run was revived: "ad", "crystals", or empty.
  const std::string& revivedBy() const { return m_revivedBy; }

 protected:
  void onFrameTick(float deltaTime) override;

 private:
  bool pressStart();
  /// The card screen or the between-levels HUD is up: pick, upgrade, press next level.
  /// False while a level is being fought.
  bool playBetweenLevels(float deltaTime);
  void fight(PlayerBev& player);
  /// The next affordable step of the prop plan: walk to its cell and place the prop.
  /// False when there is nothing to place now.
  bool placeNextProp(const PlayerBev& player);
  /// The revive screen or a settlement is up: revive once (by crystals when the draw
  /// says so and 500 are held, else by watching the ad), then settle. False otherwise.
  bool playRunEnd(float deltaTime);
  std::string m_revivedBy;
  bool m_bResume = false;
  int m_runsStarted = 0;
  int m_cardsPicked = 0;
  int m_crystalUpgrades = 0;
  int m_levelsStarted = 0;
  std::size_t m_planStep = 0;
  bool m_bWalking = false;
  float m_thinking = 0.0f;
  float m_sinceReport = 0.0f;
  float m_sinceAttach = 0.0f;
};

}  // namespace cg::app
