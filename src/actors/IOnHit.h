#pragma once
// How anything that can be hit takes damage. A scene object without a component that
// implements this cannot be hit; find it with getComponent<IOnHit>().

namespace cg {

struct HitValues;

class IOnHit {
 public:
  virtual ~IOnHit() = default;
  /// Takes one hit; resolved at once (damage, a possible death) before the call returns.
  virtual void doDamage(const HitValues& hitValues) = 0;
  /// Kills without a hit (self-destruction). `forceCrash` asks for the break-apart
  /// visual even where the actor would not break otherwise.
  virtual void doKill(bool forceCrash) = 0;
};

}  // namespace cg
