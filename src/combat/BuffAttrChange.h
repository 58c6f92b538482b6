#pragma once
// The attribute change a buff makes, read from its effect parameters: which row
// ("attr_level_type"), which column ("attr_type") and by how much ("effect_value").

#include "actors/RoleData.h"

namespace cg {

class RoleBev;
class ValueContainer;

struct BuffAttrChange {
  /// Reads the three parameters; each missing one is logged and read as 0.
  static BuffAttrChange read(const ValueContainer& effectValues);
  /// Adds `times` × the value to the holder's attribute (through addRoleAttrValue).
  void applyTo(RoleBev& holder, int times) const;

  RoleData::AttrLevelType m_attrLevelType = RoleData::AttrLevelType::CURR;
  RoleData::AttrType m_attrType = RoleData::AttrType::NONE;
  int m_value = 0;
};

}  // namespace cg
