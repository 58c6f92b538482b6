#pragma once
// Marks an object the pool made and links it into its record's active or idle list.
// When the object is destroyed (scene unload, or a caller destroying it directly) it
// leaves both lists, so it is never handed out again.

#include "fx/ResPool.h"
#include "platform/scene/Component.h"

#include <memory>

namespace cg {

class ResMarkInfo : public platform::Component {
 public:
  ~ResMarkInfo() override;

  /// The record of the path the object came from; none on a marker that a template
  /// carried by itself (its object is destroyed on release, like an unpooled one).
  std::shared_ptr<ResPool::GBPoolInfo> m_gbPoolInfo;

  bool isIdle() const { return m_gbPoolInfo && m_list == &m_gbPoolInfo->m_listUnActive; }
  bool isActive() const { return m_gbPoolInfo && m_list == &m_gbPoolInfo->m_listActive; }

 protected:
  void onDestroy() override { unlink(); }

 private:
  friend class ResPool::ObjList;
  friend class ResPool;
  void unlink();

  ResPool::ObjList* m_list = nullptr;  // the list this marker is in, or none
  ResMarkInfo* m_prev = nullptr;
  ResMarkInfo* m_next = nullptr;
};

}  // namespace cg
