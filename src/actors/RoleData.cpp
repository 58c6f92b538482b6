/*
 * Stores an actor's attributes, normal state and special-state counters in fixed arrays. Enum
 * values become array indexes only after inTable or inCounters has accepted them, so a bad number
 * is logged and then reads as 0 or changes nothing. The shortfall of a maximum is kept beside the
 * table and is tied to it by one rule: writing the maximum clears it.
 */
#include "actors/RoleData.h"

#include "platform/log/Log.h"

namespace cg {

namespace log = platform::log;

namespace {

// Takes enums as well as the plain int of a loop. It checks nothing, so the range test must come
// first.
std::size_t at(auto e) { return static_cast<std::size_t>(e); }

}  // namespace

bool RoleData::inTable(AttrLevelType attrLevelType, AttrType attrType) {
  // Compared as signed ints, so a negative number is caught before at() would turn it into a huge
  // index.
  const int level = static_cast<int>(attrLevelType);
  const int type = static_cast<int>(attrType);
  if (level >= 0 && level < c_levelCount && type >= 0 && type < c_attrCount) return true;
  // Buffs take these numbers from the configuration; a bad one must not touch other memory.
  log::error("RoleData attribute {0} of level {1} is outside the table (attributes 0..22, levels 0..1)", type, level);
  return false;
}

bool RoleData::inCounters(SpecialStateType t) {
  const int index = static_cast<int>(t);
  if (index >= 0 && index < c_specialCount) return true;
  log::error("RoleData special state {0} is outside 0..5", index);
  return false;
}

void RoleData::initAttrValue(AttrType attrType, int value) {
  setAttrValue(AttrLevelType::CURR, attrType, value);
  setAttrValue(AttrLevelType::MAX, attrType, value);
}

int RoleData::getAttrValue(AttrLevelType attrLevelType, AttrType attrType) const {
  return inTable(attrLevelType, attrType) ? m_attrs[at(attrLevelType)][at(attrType)] : 0;
}

void RoleData::setAttrValue(AttrLevelType attrLevelType, AttrType attrType, int value) {
  if (!inTable(attrLevelType, attrType)) return;
  m_attrs[at(attrLevelType)][at(attrType)] = value;
  // A directly written maximum is a new starting point; an old shortfall left standing would be
  // subtracted from the next change to it.
  if (attrLevelType == AttrLevelType::MAX) m_maxShortfall[at(attrType)] = 0;
}

int RoleData::getMaxShortfall(AttrType attrType) const {
  return inTable(AttrLevelType::MAX, attrType) ? m_maxShortfall[at(attrType)] : 0;
}

void RoleData::setMaxShortfall(AttrType attrType, int shortfall) {
  if (inTable(AttrLevelType::MAX, attrType)) m_maxShortfall[at(attrType)] = shortfall;
}

void RoleData::addSpecialStateValue(SpecialStateType t) {
  if (inCounters(t)) ++m_specialStateNum[at(t)];
}

void RoleData::delSpecialStateValue(SpecialStateType t) {
  if (inCounters(t)) --m_specialStateNum[at(t)];
}

int RoleData::getSpecialStateValue(SpecialStateType t) const { return inCounters(t) ? m_specialStateNum[at(t)] : 0; }

RoleData::SpecialStateType RoleData::getSpecialStateType() const {
  // Runs from the highest rank down, so the first hit is the answer: with CORROSION at 2 and REPEL
  // at 1 it returns REPEL. The counts themselves are not compared.
  for (int i = c_specialCount - 1; i > static_cast<int>(SpecialStateType::NONE); --i) {
    if (m_specialStateNum[at(i)] > 0) return static_cast<SpecialStateType>(i);
  }
  return SpecialStateType::NONE;
}

void RoleData::clear() {
  for (auto& row : m_attrs) row.fill(0);
  m_specialStateNum.fill(0);
  m_maxShortfall.fill(0);
  m_currState = NormalStateType::IDLE;
}

}  // namespace cg
