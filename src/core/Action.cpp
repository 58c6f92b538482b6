/*
 * Each step's work sits in start(), which goes through the UIMgr or HandlerMgr singleton and does
 * nothing while that instance is absent.
 */
#include "core/Action.h"

#include "core/HandlerMgr.h"
#include "ui/UIMgr.h"

namespace cg {

void TransitionUIOpenAction::start() {
  if (UIMgr* ui = UIMgr::Instance()) ui->showUI(UIMgr::UI_NAME_TRANSITION);
}

void InitHandlerAction::start() {
  if (HandlerMgr* handlers = HandlerMgr::Instance()) handlers->resetPlayData();
}

void TransitionUICloseAction::start() {
  if (UIMgr* ui = UIMgr::Instance()) ui->hideUI(UIMgr::UI_NAME_TRANSITION);
}

}  // namespace cg
