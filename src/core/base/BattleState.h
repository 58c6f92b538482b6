#pragma once
// What the actors and skills of a battle read of the level being played, and the one
// thing they tell it (a defender falls or comes back). The level handler, which stands
// above actors and skills, publishes itself as the battle state when it is created, so
// they reach it through Instance() without knowing it.

namespace cg::platform {
class SceneObject;
}

namespace cg {

class BattleState {
 public:
  /// The last level of a run.
  static constexpr int c_lastLevel = 30;

  /// The published battle state, or nullptr (no level handler: tools and some tests).
  static BattleState* Instance() { return s_instance; }

  /// The last level started (0 before the first level of a run).
  virtual int CurrLevel() const = 0;
  virtual int CrystalLevel() const = 0;
  /// Defenders (the player, the crystal) that are dead and not yet revived.
  virtual int EndIndex() const = 0;
  /// The battle map, parent of everything a run spawns; nullptr when it could not be made.
  virtual platform::SceneObject* getMapGameObj() const = 0;
  /// Some portal of the current level still exists.
  virtual bool hasOpenPortal() const = 0;
  /// A defender fell.
  virtual void addEndIndex() = 0;
  /// A defender came back; when none is left dead the battle screen returns.
  virtual void delEndIndex() = 0;

  BattleState(const BattleState&) = delete;
  BattleState& operator=(const BattleState&) = delete;

 protected:
  BattleState() = default;
  ~BattleState() { withdrawBattleState(); }
  /// Called from the publisher's creation step.
  void publishBattleState() { s_instance = this; }
  /// Called when the publisher goes away, so Instance() never dangles.
  void withdrawBattleState() {
    if (s_instance == this) s_instance = nullptr;
  }

 private:
  static inline BattleState* s_instance = nullptr;
};

}  // namespace cg
