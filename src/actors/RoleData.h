#pragma once
// The numbers and states every combat actor carries: a table of attributes with a
// current and a maximum row, the normal state, and one reference counter per special
// state (effects of one kind nest, so each start raises and each stop lowers its count).

#include <array>

namespace cg {

class RoleData {
 public:
  /// Row of the attribute table.
  enum class AttrLevelType : int { CURR = 0, MAX = 1, TYPE_MAX = 2 };

  /// Column of the attribute table. Buffs name columns by number, so every column
  /// 0..22 exists; 6 to 10 are held but nothing reads or writes them.
  enum class AttrType : int {
    NONE = 0,
    HP = 1,
    MP = 2,
    MOVE_SPEED = 3,      // hundredths of a world unit per second
    MOVE_CUT_SPEED = 4,  // knock-back deceleration, world units per second per second
    AD = 5,
    SKILL_CD_REDUCE = 11,
    SHOOT_SPEED_ADDITION = 12,
    BULLET_SPEED_ADDITION = 13,
    SHOTGUN_BULLET_NUM = 14,
    SUCK_BLOOD = 15,
    BULLET_REBOUND_NUM = 16,
    BULLET_FROZEN_PROBABILITY = 17,
    BULLET_CORROSION_PROBABILITY = 18,
    BULLET_THUNDER_PROBABILITY = 19,
    PICK_UP_RADIUS = 20,
    MP_RECOVER_ADDITION = 21,
    SETTLEMENT_CRYSTAL_ADDITION = 22,
    TYPE_MAX = 23,
  };

  enum class NormalStateType : int {
    MOVE = 101,
    IDLE = 102,
    DEAD = 103,
    SKILL_SPELL = 104,
    SKILL_RELEASE = 105,
    SKILL_END = 106,
  };

  /// Index into the special-state counters; a higher number outranks a lower one.
  enum class SpecialStateType : int {
    NONE = 0,
    LEVEL_UP = 1,
    CORROSION = 2,
    REPEL = 3,
    FROZEN = 4,
    Dormant = 5,
    MAX = 6,
  };

  RoleData() = default;
  virtual ~RoleData() = default;

  /// Writes `value` into both rows of the column (and forgets any shortfall).
  void initAttrValue(AttrType attrType, int value);
  /// Plain cell access, no clamping. A row or column outside the table is logged and
  /// reads as 0 / is not written. Writing a maximum forgets its shortfall.
  int getAttrValue(AttrLevelType attrLevelType, AttrType attrType) const;
  void setAttrValue(AttrLevelType attrLevelType, AttrType attrType, int value);
  /// How far below zero the changes to a maximum would have taken it. A maximum stops at
  /// 0 and keeps the rest here, so that undoing the changes restores the maximum exactly.
  int getMaxShortfall(AttrType attrType) const;
  void setMaxShortfall(AttrType attrType, int shortfall);

  NormalStateType getStateValue() const { return m_currState; }
  void setStateValue(NormalStateType stateType) { m_currState = stateType; }

  /// Counter of `t` plus / minus one. There is no floor: an unmatched remove drives it
  /// negative, and only counts above 0 make a state effective.
  void addSpecialStateValue(SpecialStateType t);
  void delSpecialStateValue(SpecialStateType t);
  int getSpecialStateValue(SpecialStateType t) const;
  /// The highest-ranked special state with a count above 0, or NONE.
  SpecialStateType getSpecialStateType() const;

  /// Every cell and counter 0, state IDLE (pooled actors start over).
  void clear();

 private:
  static constexpr int c_levelCount = static_cast<int>(AttrLevelType::TYPE_MAX);
  static constexpr int c_attrCount = static_cast<int>(AttrType::TYPE_MAX);
  static constexpr int c_specialCount = static_cast<int>(SpecialStateType::MAX);

  static bool inTable(AttrLevelType attrLevelType, AttrType attrType);
  static bool inCounters(SpecialStateType t);

  NormalStateType m_currState = NormalStateType::IDLE;
  std::array<std::array<int, c_attrCount>, c_levelCount> m_attrs{};
  std::array<int, c_specialCount> m_specialStateNum{};
  std::array<int, c_attrCount> m_maxShortfall{};
};

}  // namespace cg
