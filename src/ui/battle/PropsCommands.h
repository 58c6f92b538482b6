#pragma once
// Placing and taking back props at the local player's position, as the HUD's buttons and
// the attack button in interactive mode ask for them.

namespace cg {

/// Places the selected prop at the local player's position.
void putPropsAtPlayer();
/// Takes back the prop at the local player's position.
void recoverPropsAtPlayer();

}  // namespace cg
