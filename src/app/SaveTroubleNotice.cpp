/*
 * Runs one check per frame, ordered just behind the preference save; m_bTold keeps a lasting
 * failure to a single tip, and a state other than CANNOT_SAVE clears it.
 */
#include "app/SaveTroubleNotice.h"

#include "config/LocalisedKeys.h"
#include "config/MultiLanguage.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/scene/Engine.h"
#include "ui/UIMgr.h"
#include "ui/UITextTip.h"

namespace cg::app {

namespace {
constexpr float c_tipSeconds = 3.0f;
}

// The store is kept by reference and the hook captures this, so the store must outlive the notice.
SaveTroubleNotice::SaveTroubleNotice(platform::Engine& engine, const platform::PrefsStore& prefs)
    : m_prefs(prefs),
      m_token(engine.endOfFrameHooks().add([this] { check(); }, platform::Engine::kPrefsSaveOrder + 1)) {}

void SaveTroubleNotice::check() {
  if (m_prefs.state() != platform::PrefsStore::State::CANNOT_SAVE) {
    m_bTold = false;
    return;
  }
  if (m_bTold) return;
  UIMgr* ui = UIMgr::Instance();
  auto* tip = ui ? dynamic_cast<UITextTip*>(ui->findUI(UIMgr::UI_NAME_TEXT_TIP)) : nullptr;
  if (!tip) return;  // no screen yet: told as soon as there is one
  tip->showTextTip(MultiLanguage::LC(LocalisedKey::ProgressCannotBeSaved), c_tipSeconds);
  m_bTold = true;
  ++m_shown;
}

}  // namespace cg::app
