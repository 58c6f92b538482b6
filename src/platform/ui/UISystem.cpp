/*
 * Flattens the canvases' object trees into a list of placed graphics, draws that list in order and
 * searches it backwards to find what lies under a pointer. The list is built at most once per
 * frame unless something invalidates it, as canvas changes, event delivery and drawing do. A press
 * fixes which objects receive the later events of that pointer, and handlers may change the UI or
 * the pointer states while they run, so those states are updated first and looked up again
 * afterwards.
 */
#include "platform/ui/UISystem.h"

#include "platform/render/Renderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

#include <glm/gtc/matrix_inverse.hpp>

#include <algorithm>
#include <cmath>

namespace cg::platform {
namespace {

bool accepts(const SceneObject& object, unsigned kind) {
  for (std::size_t i = 0; i < object.componentCount(); ++i) {
    Component* c = object.component(i);
    auto* handler = dynamic_cast<PointerHandler*>(c);
    // The mask is read at the time of the event, so a slider that has just stopped being
    // interactable no longer takes presses.
    if (handler && c->isActiveAndEnabled() && (handler->pointerEventMask() & kind)) return true;
  }
  return false;
}

/// The nearest object from `hit` up to its canvas that takes `kind`.
SceneObject* targetFrom(SceneObject* hit, unsigned kind) {
  // A label on a button has no handler of its own, so the walk reaches the button. The canvas
  // object itself is still asked before the walk stops.
  for (SceneObject* o = hit; o; o = o->parent()) {
    if (accepts(*o, kind)) return o;
    if (o->getComponent<Canvas>()) break;
  }
  return nullptr;
}

bool contains(const std::vector<Ref<SceneObject>>& list, const SceneObject* object) {
  return std::any_of(list.begin(), list.end(), [&](const Ref<SceneObject>& r) { return r.get() == object; });
}

}  // namespace

// Systems can nest: the newest becomes current and remembers the one before it, which its
// destructor restores.
UISystem::UISystem(Renderer& renderer) : m_renderer(renderer), m_previous(s_current) {
  s_current = this;
  m_overlay = renderer.overlayHooks().add([this](Renderer& r) { draw(r); });
}

UISystem::~UISystem() {
  // Canvases may outlive the system, so their pointer to it is cleared.
  for (Canvas* canvas : m_canvases) canvas->m_system = nullptr;
  // The hook's lambda captured `this`, so it must go before the object does.
  m_overlay.reset();
  // If a newer system has become current meanwhile, it stays current.
  if (s_current == this) s_current = m_previous;
}

void UISystem::addCanvas(Canvas& canvas) {
  m_canvases.push_back(&canvas);
  m_bLayoutValid = false;
}

void UISystem::removeCanvas(Canvas& canvas) {
  std::erase(m_canvases, &canvas);
  m_bLayoutValid = false;
}

void UISystem::layout() {
  const std::uint64_t frame = m_renderer.engine().clock().frameCount();
  if (m_bLayoutValid && m_layoutFrame == frame) return;
  m_nodes.clear();
  // A handful of canvases, nearly always in order already: an insertion sort keeps equal
  // orders in joining order, as a stable sort would, without the buffer one takes.
  for (std::size_t i = 1; i < m_canvases.size(); ++i) {
    Canvas* canvas = m_canvases[i];
    std::size_t j = i;
    // The strict comparison keeps equal orders in place: orders 0, 5, 0 become first, third,
    // second.
    for (; j > 0 && canvas->sortOrder() < m_canvases[j - 1]->sortOrder(); --j) m_canvases[j] = m_canvases[j - 1];
    m_canvases[j] = canvas;
  }
  for (Canvas* canvas : m_canvases) walk(canvas->gameObject(), canvas->placement(), *canvas);
  m_layoutFrame = frame;
  m_bLayoutValid = true;
}

// Adds the parent before its children and siblings in index order, so later nodes are drawn on
// top. Each child's placement derives from its parent's, so one pass places the whole tree.
void UISystem::walk(const SceneObject& object, const UIPlacement& placement, Canvas& canvas) {
  // A disabled graphic is left out, but its children are still visited.
  if (Graphic* graphic = object.getComponent<Graphic>(); graphic && graphic->isActiveAndEnabled()) {
    m_nodes.push_back(Node{graphic, &canvas, placement});
  }
  for (std::size_t i = 0; i < object.childCount(); ++i) {
    const SceneObject& child = *object.child(i);
    // Skipping a child drops its whole subtree.
    if (!child.activeSelf() || child.destroyPending()) continue;
    walk(child, RectLayout::placeChild(child, placement), canvas);
  }
}

void UISystem::draw(Renderer& renderer) {
  // The frame draws the UI as it stands at its end: pointer events may have laid it out
  // earlier in the frame, before a screen was shown (the main menu in the first frame).
  m_bLayoutValid = false;
  layout();
  RenderDevice& device = renderer.device();
  const float height = static_cast<float>(device.outputSize().y);
  const std::uint64_t frame = renderer.engine().clock().frameCount();
  const Canvas* lastCanvas = nullptr;
  float scale = 1.0f;
  for (const Node& node : m_nodes) {
    // A canvas's nodes lie next to each other in the list, so the scale is read once per canvas.
    if (node.canvas != lastCanvas) {
      lastCanvas = node.canvas;
      scale = node.canvas->scaleFactor();
    }
    // Canvas units (y up) to window pixels (y down).
    glm::mat3 toWindow(1.0f);
    // glm matrices are filled by column. With scale 0.5 and a window height of 540, canvas point
    // (100, 1080) lands at x 50 and y -540 + 540 = 0, the top edge.
    toWindow[0] = glm::vec3(scale, 0.0f, 0.0f);
    toWindow[1] = glm::vec3(0.0f, -scale, 0.0f);
    toWindow[2] = glm::vec3(0.0f, height, 1.0f);
    UIDrawContext context{device, m_batcher, m_text, scale, frame};
    node.graphic->draw(context, toWindow * node.placement.toCanvas, node.placement.rect);
  }
  // The graphics draw through the shared batcher, so what is still collected has to be flushed
  // once the last one is done.
  renderer.countOverlayDrawCalls(m_batcher.flush(device));
  if (frame % 300 == 0) m_text.collect(frame);
}

SceneObject* UISystem::hitObject(glm::vec2 screen) {
  layout();
  // Runs from the last drawn to the first, so the topmost graphic wins.
  for (auto it = m_nodes.rbegin(); it != m_nodes.rend(); ++it) {
    const Graphic* graphic = it->graphic;
    // The list may come from earlier in the frame, so the graphic's state is checked again.
    if (!graphic->alive() || !graphic->raycastTarget() || !graphic->isActiveAndEnabled()) continue;
    const glm::mat3& m = it->placement.toCanvas;
    // A determinant near zero, as from a scale of 0, means the matrix has no usable inverse and
    // the object no area to hit.
    if (std::abs(m[0][0] * m[1][1] - m[1][0] * m[0][1]) < 1e-12f) continue;
    const glm::vec2 canvasPoint = it->canvas->screenToCanvas(screen);
    // Testing in local space makes rotated rectangles hit exactly, not by their bounding box.
    const glm::vec2 local(glm::inverse(m) * glm::vec3(canvasPoint, 1.0f));
    if (it->placement.rect.contains(local)) return &graphic->gameObject();
  }
  return nullptr;
}

Graphic* UISystem::hitTest(glm::vec2 screen) {
  SceneObject* hit = hitObject(screen);
  return hit ? hit->getComponent<Graphic>() : nullptr;
}

// Finds or creates the state for an id. The reference points into `m_pointers` and may not survive
// adding or erasing entries, so callers fetch it again after handlers have run.
UISystem::PointerState& UISystem::pointer(int id) {
  for (PointerState& state : m_pointers) {
    if (state.id == id) return state;
  }
  m_pointers.push_back(PointerState{});
  m_pointers.back().id = id;
  return m_pointers.back();
}

PointerEvent UISystem::eventFor(const PointerState& state, glm::vec2 screen) const {
  PointerEvent event;
  event.pointerId = state.id;
  event.touch = state.id != kMousePointer;
  event.position = screen;
  // Measured from the stored position, so the event must be built before that position is updated.
  event.delta = screen - state.position;
  event.pressPosition = state.pressed ? state.pressPosition : screen;
  return event;
}

// Calls every component on the target that takes this kind, not just the first. An empty reference
// or an inactive object gets nothing.
void UISystem::deliver(const Ref<SceneObject>& target, unsigned kind, const PointerEvent& event) {
  SceneObject* object = target.get();
  if (!object || !object->activeInHierarchy()) return;
  // The count is fixed up front so that components added by a handler do not receive this event;
  // the second test in the loop covers removed ones.
  const std::size_t count = object->componentCount();
  for (std::size_t i = 0; i < count && i < object->componentCount(); ++i) {
    Component* c = object->component(i);
    auto* handler = dynamic_cast<PointerHandler*>(c);
    if (!handler || !c->isActiveAndEnabled() || !(handler->pointerEventMask() & kind)) continue;
    switch (kind) {
      case POINTER_DOWN:
        handler->onPointerDown(event);
        break;
      case POINTER_UP:
        handler->onPointerUp(event);
        break;
      case POINTER_CLICK:
        handler->onPointerClick(event);
        break;
      case POINTER_DRAG:
        handler->onPointerDrag(event);
        break;
      case POINTER_LEAVE:
        handler->onPointerLeave(event);
        break;
      default:
        break;
    }
  }
  // Handlers may have changed the UI; the next event sees the new layout.
  m_bLayoutValid = false;
}

// Rebuilds the chain of objects under the pointer that want leave events and notifies those that
// dropped out. Moving from a child to its parent leaves only the child, since the parent is in
// both chains. A null `hit` leaves everything.
void UISystem::hover(PointerState& state, SceneObject* hit, const PointerEvent& event) {
  m_scratchHover.clear();
  for (SceneObject* o = hit; o; o = o->parent()) {
    if (accepts(*o, POINTER_LEAVE)) m_scratchHover.emplace_back(o);
    if (o->getComponent<Canvas>()) break;
  }
  // Copy first: a leave handler may move this pointer's state.
  std::vector<Ref<SceneObject>> left;
  for (const Ref<SceneObject>& old : state.hovered) {
    if (old && !contains(m_scratchHover, old.get())) left.push_back(old);
  }
  // The new set is in place before any handler runs, so a nested call compares against the current
  // state.
  state.hovered.swap(m_scratchHover);
  for (const Ref<SceneObject>& object : left) deliver(object, POINTER_LEAVE, event);
}

void UISystem::pointerDown(int pointerId, glm::vec2 screen) {
  if (pointer(pointerId).pressed) pointerCancel(pointerId);  // a lost release
  // Looked up after the cancel, which erases a finger's state.
  PointerState& state = pointer(pointerId);
  state.position = screen;
  state.pressPosition = screen;
  state.pressed = true;
  const PointerEvent event = eventFor(state, screen);
  SceneObject* hit = hitObject(screen);
  // Each kind is resolved on its own, so a press may go to one object and its drag to an ancestor.
  // Releases and drags go to these targets even when the pointer has moved off them.
  state.down = targetFrom(hit, POINTER_DOWN);
  state.up = targetFrom(hit, POINTER_UP);
  state.click = targetFrom(hit, POINTER_CLICK);
  state.drag = targetFrom(hit, POINTER_DRAG);
  // Kept as a copy because the leave handlers run first and may reset the state.
  const Ref<SceneObject> down = state.down;
  hover(pointer(pointerId), hit, event);
  deliver(down, POINTER_DOWN, event);
}

void UISystem::pointerMove(int pointerId, glm::vec2 screen) {
  PointerState& state = pointer(pointerId);
  const bool touch = pointerId != kMousePointer;
  if (touch && !state.pressed) return;  // fingers exist only while down
  const PointerEvent event = eventFor(state, screen);
  state.position = screen;
  // Only a pressed pointer drags; an unpressed mouse still updates hovering.
  const Ref<SceneObject> drag = state.pressed ? state.drag : Ref<SceneObject>();
  if (drag) deliver(drag, POINTER_DRAG, event);
  // Looked up after the drag handlers, whose delivery invalidated the layout, so the hit test sees
  // what they changed.
  hover(pointer(pointerId), hitObject(screen), event);
}

void UISystem::pointerUp(int pointerId, glm::vec2 screen) {
  PointerState& state = pointer(pointerId);
  if (!state.pressed) return;
  // Built while `pressed` is still set, since otherwise the press position would be replaced by
  // the release point.
  const PointerEvent event = eventFor(state, screen);
  SceneObject* hit = hitObject(screen);
  const Ref<SceneObject> up = state.up;
  const Ref<SceneObject> click = state.click;
  // A click needs the release to resolve to the same target, not the same graphic: pressing a
  // button's label and releasing on its edge counts.
  const bool sameTarget = click && targetFrom(hit, POINTER_CLICK) == click.get();
  // Cleared before the handlers run, so one that cancels pointers does not cause a second release.
  state.pressed = false;
  state.position = screen;
  state.down.reset();
  state.up.reset();
  state.click.reset();
  state.drag.reset();
  deliver(up, POINTER_UP, event);
  if (sameTarget) deliver(click, POINTER_CLICK, event);
  // A lifted finger hovers over nothing and its state is dropped; the mouse stays and hovers over
  // whatever is there now.
  if (pointerId != kMousePointer) {
    hover(pointer(pointerId), nullptr, event);
    forget(pointerId);
  } else {
    hover(pointer(pointerId), hitObject(screen), event);
  }
}

void UISystem::pointerCancel(int pointerId) {
  PointerState& state = pointer(pointerId);
  // A cancel has no position of its own, so the last known one is used and the delta is zero.
  const PointerEvent event = eventFor(state, state.position);
  const Ref<SceneObject> up = state.pressed ? state.up : Ref<SceneObject>();
  state.pressed = false;
  state.down.reset();
  state.up.reset();
  state.click.reset();
  state.drag.reset();
  // The pressed target hears the release, so it can undo its pressed look, but no click follows.
  if (up) deliver(up, POINTER_UP, event);
  hover(pointer(pointerId), nullptr, event);
  if (pointerId != kMousePointer) forget(pointerId);
}

void UISystem::forget(int pointerId) {
  // A state pressed again by a handler in the meantime is kept.
  std::erase_if(m_pointers, [&](const PointerState& s) { return s.id == pointerId && !s.pressed; });
}

void UISystem::cancelAllPointers() {
  // The ids are copied first because `pointerCancel` erases entries from the list being walked.
  std::vector<int> ids;
  for (const PointerState& state : m_pointers) ids.push_back(state.id);
  for (int id : ids) pointerCancel(id);
}

}  // namespace cg::platform
