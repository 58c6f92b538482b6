#pragma once
// Keeps, per resource path, the objects it made from that template and hands idle ones
// out again instead of cloning the template anew: bullets, hit and explosion effects,
// lightning and drops come and go many times a second. Paths are exact, case-sensitive
// keys: "Battle/Bullet" and "battle/bullet" are two pools, and so is "Battle\Bullet",
// though the template loader reads the same file for it; write paths with '/'. The pool
// never trims: each path grows to the largest number of its objects in use at once.
//
// Both lists of a path are intrusive lists threaded through the objects' ResMarkInfo,
// so a release, a hand-out and the removal of a destroyed object are O(1) and allocate
// nothing, while the lists keep their order (hand-out order; oldest idle first).

#include "core/base/SingleInstance.h"
#include "platform/scene/Component.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace cg {

class ResMarkInfo;

class ResPool : public platform::Component, public SingleInstance<ResPool> {
 public:
  /// An ordered list of pooled objects, linked through their markers.
  class ObjList {
   public:
    ObjList() = default;
    ObjList(const ObjList&) = delete;
    ObjList& operator=(const ObjList&) = delete;
    ~ObjList();

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    ResMarkInfo* front() const { return m_head; }
    /// The objects in list order (a copy, for tools and tests).
    std::vector<platform::SceneObject*> objects() const;

   private:
    friend class ResPool;
    friend class ResMarkInfo;
    void pushBack(ResMarkInfo& mark);
    void remove(ResMarkInfo& mark);

    ResMarkInfo* m_head = nullptr;
    ResMarkInfo* m_tail = nullptr;
    std::size_t m_size = 0;
  };

  /// The objects of one resource path. Shared with the markers, so an object that
  /// outlives the pool can still leave its record safely.
  struct GBPoolInfo {
    std::string m_path;
    ObjList m_listActive;    // handed out, in hand-out order
    ObjList m_listUnActive;  // idle, oldest first
    /// The objects claimed by the reserves standing, in use and idle together.
    std::size_t m_reserved = 0;
  };

  /// An active object made from the template at `path`, child of `objParent` (nullptr:
  /// top level). A reused object is placed at world (0, 0, 0) and its own components
  /// that implement OnResReset are reset; a new one keeps the template's local placement.
  /// Returns nullptr, after logging an error naming the path, when no object can be made
  /// from `path` (no template, or a broken one); callers must cope with that.
  platform::SceneObject* createObj(std::string_view path, platform::SceneObject* objParent);
  /// Releases an object: deactivated and kept for reuse when the pool made it, destroyed
  /// otherwise. Release each object once and do not use it afterwards; a second release
  /// of an idle object is logged and ignored.
  void delObj(platform::SceneObject* gb);
  /// Claims `count` objects of `path` for a user that will have up to that many in use at
  /// once (a mob's gun and the bolts it can have in flight) and tops the path up to the
  /// claims standing, making the missing objects now (as createObj makes them, under
  /// `objParent`) and keeping them idle: steady play then hands out objects that exist
  /// already instead of growing the pool mid-battle. False, after logging, when no object
  /// can be made from `path`.
  bool reserve(std::string_view path, std::size_t count, platform::SceneObject* objParent);
  /// Withdraws a claim when its user goes (the mob's skill is destroyed): the objects
  /// stay, as the pool never trims, but a later claim is met by them first.
  void unreserve(std::string_view path, std::size_t count);

  /// The record of `path`, or nullptr before its first use.
  const GBPoolInfo* findPoolInfo(std::string_view path) const;

  struct PathHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  /// Resource path → record; records are made on first use and never removed.
  std::unordered_map<std::string, std::shared_ptr<GBPoolInfo>, PathHash, std::equal_to<>> m_gbPool;

 protected:
  void onCreate() override { publishInstance(); }
  void onDestroy() override { withdrawInstance(); }

 private:
  const std::shared_ptr<GBPoolInfo>& record(std::string_view path);
  /// A new object of `path` from its template, marked as the pool's but in neither list.
  platform::SceneObject* makeNew(const std::shared_ptr<GBPoolInfo>& info, std::string_view path,
                                 platform::SceneObject* objParent);
  static ResMarkInfo* takeIdle(GBPoolInfo& info);
  static void resetComponents(platform::SceneObject& gb);
};

}  // namespace cg
