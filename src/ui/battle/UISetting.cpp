/*
 * Builds the settings screen and keeps its controls equal to the stored settings. Option rows are
 * made from templates, and their controls report to choose(), which writes the value and then
 * shows what the row reads back. A flag separates such refreshes from the player's own input. The
 * key panel and the settings panel take turns: opening one hides the other. Rows are placed on a
 * grid whose line count also sets the panel's height.
 */
#include "ui/battle/UISetting.h"

#include "config/MultiLanguage.h"
#include "fx/SoundMgr.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include "ui/UIClickSound.h"
#include "ui/UIMgr.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace cg {

namespace {

using platform::Button;
using platform::SceneObject;

constexpr glm::vec4 c_chosen{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 c_notChosen{0.5f, 0.5f, 0.5f, 1.0f};
constexpr float c_languageGrey = 184.0f / 255.0f;
constexpr float c_otherLanguageAlpha = 0.5f;

// The grid of rows: two columns, lines from the panel's top, the title above them and
// the close button below.
constexpr int c_columns = 2;
constexpr float c_columnOffset = 440.0f;
constexpr float c_rowPitch = 132.0f;
constexpr float c_rowsTop = 210.0f;
constexpr float c_panelBottom = 190.0f;

// Accepts a null button or one without an image, so callers need not check what the template
// holds.
void setImageColor(Button* button, const glm::vec4& color) {
  if (auto* image = button ? button->getComponent<platform::Image>() : nullptr) image->setColor(color);
}

/// An on/off pair: the button of the current state bright, the other grey.
void showSwitch(Button* on, Button* off, bool bOn) {
  setImageColor(on, bOn ? c_chosen : c_notChosen);
  setImageColor(off, bOn ? c_notChosen : c_chosen);
}

// Fades the button and its caption together; the caption is expected as child 0 and is skipped
// when absent.
void showLanguage(Button* button, bool bCurrent) {
  if (!button) return;
  const float a = bCurrent ? 1.0f : c_otherLanguageAlpha;
  setImageColor(button, {c_languageGrey, c_languageGrey, c_languageGrey, a});
  SceneObject& object = button->gameObject();
  if (object.childCount() == 0) return;
  if (auto* caption = object.child(0)->getComponent<platform::TextLabel>()) caption->setColor({1.0f, 1.0f, 1.0f, a});
}

// Null when the path is not found or the object there lacks the component, so a template may leave
// parts out.
template <typename T>
T* part(SceneObject& row, std::string_view path) {
  SceneObject* object = row.find(path);
  return object ? object->getComponent<T>() : nullptr;
}

}  // namespace

void UISetting::onCreate() {
  // The rows exist before the labels are localised, so theirs are localised with them.
  for (const SettingRow& row : settingRows()) buildRow(row);
  if (SceneObject* keyPanel = gameObject().find("KeyPanel")) {
    m_keyPanel = keyPanel->ref();
    // The panel gets its way back as a callback, so its own button and onBack() close it through
    // the same method.
    m_keys.build(*keyPanel, *gameObject().scene(), [this] { closeKeyBindings(); });
  } else {
    platform::log::error("UISetting: the screen has no KeyPanel; the keys cannot be changed");
  }
  UIBevBase::onCreate();
  bind(m_btnSoundOpen.get(), [this] { onBtnSoundClick(true); });
  bind(m_btnSoundClose.get(), [this] { onBtnSoundClick(false); });
  bind(m_btnChinese.get(), [this] { onBtnLanguageClick(MultiLanguage::c_chinese); });
  bind(m_btnEnglish.get(), [this] { onBtnLanguageClick(MultiLanguage::c_english); });
  bind(m_btnClose.get(), [this] { doHide(); });
  // Laid out once after all rows are built, since the panel's height depends on their number.
  layoutRows();
}

void UISetting::bind(Button* button, std::function<void()> action) {
  if (button) m_tokens.push_back(button->addClickListener(std::move(action)));
}

// For rows added after onCreate(), when the screen-wide setup has already run: text cache, click
// sounds, layout and value are done here for this row alone. m_rows.back() is the new row, because
// buildRow() appends only when it succeeds.
platform::SceneObject* UISetting::addRow(const SettingRow& row) {
  SceneObject* object = buildRow(row);
  if (!object) return nullptr;
  setTextLanguageCache(*object);
  addClickSounds(*object, m_tokens);
  layoutRows();
  refreshRow(m_rows.back());
  return object;
}

platform::SceneObject* UISetting::buildRow(const SettingRow& row) {
  SceneObject* rows = m_transRows.get();
  if (!rows) {
    platform::log::error("UISetting: the screen has no rows object; the row \"{0}\" is not shown", row.labelKey);
    return nullptr;
  }
  const bool bSlider = row.kind == SettingRow::Kind::SLIDER;
  const std::string_view path = bSlider                                ? c_sliderRowTemplate
                                : row.kind == SettingRow::Kind::BUTTON ? c_buttonRowTemplate
                                                                       : c_toggleRowTemplate;
  SceneObject* object = platform::TemplateLibrary::shared().instantiate(path, rows, *gameObject().scene());
  if (!object) return nullptr;  // the library has said why
  object->setName(std::string(row.labelKey));
  if (auto* label = part<platform::TextLabel>(*object, "Label")) label->setText(std::string(row.labelKey));
  BuiltRow built{row, object, nullptr, nullptr, nullptr, nullptr};
  // The callbacks keep this index, not a pointer, because m_rows may move its elements as it
  // grows. Rows are only appended, so an index stays right.
  const std::size_t index = m_rows.size();
  // Moves only the slider; the write happens in the slider's value listener, the same path a drag
  // takes.
  const auto step = [this, index](int delta) {
    if (platform::Slider* slider = m_rows[index].slider.get()) slider->setValue(slider->value() + delta);
  };
  if (bSlider) {
    built.slider = part<platform::Slider>(*object, "Slider");
    built.value = part<platform::TextLabel>(*object, "Value");
    if (platform::Slider* slider = built.slider.get()) {
      // The range is set before the listener is added, so a change of value it causes is not
      // written as the player's choice.
      slider->setMinValue(0.0f);
      slider->setMaxValue(static_cast<float>(SoundMgr::c_fullVolume));
      // Sliders give fractions while rows store whole numbers: 49.6 is written as 50, and the
      // refresh then moves the slider to the stored value.
      m_sliderTokens.push_back(slider->addValueListener(
          [this, index](float value) { choose(m_rows[index], static_cast<int>(std::lround(value))); }));
    }
    bind(part<Button>(*object, "BtnLess"), [step] { step(-c_sliderStep); });
    bind(part<Button>(*object, "BtnMore"), [step] { step(c_sliderStep); });
  } else if (row.kind == SettingRow::Kind::BUTTON) {
    // A button row has no state to pass, so its write is called with 1 merely to trigger it.
    bind(part<Button>(*object, "BtnOpen"), [this, index] { choose(m_rows[index], 1); });
  } else {
    built.on = part<Button>(*object, "BtnOn");
    built.off = part<Button>(*object, "BtnOff");
    bind(built.on.get(), [this, index] { choose(m_rows[index], 1); });
    bind(built.off.get(), [this, index] { choose(m_rows[index], 0); });
  }
  // Must be the only append since index was taken, or the callbacks above would reach another row.
  m_rows.push_back(built);
  return object;
}

// Showing a value can set off the slider's listener, which ends up here again; the flag stops that
// from being written back. After a real write the row is read again, so the screen shows what was
// kept, not what was asked for.
void UISetting::choose(const BuiltRow& built, int value) {
  if (m_bRefreshing) return;
  built.row.write(value);
  refreshRow(built);
}

void UISetting::doShow() {
  UIBevBase::doShow();
  // The screen may have been left with the key panel open, so each showing starts on the settings
  // panel.
  closeKeyBindings();
  refreshSoundButtons();
  refreshLanguageButtons();
  refreshRows();
}

void UISetting::doLanguageChange() {
  UIBevBase::doLanguageChange();
  refreshRows();     // the values are shown as numbers, not keys
  m_keys.refresh();  // and the keys by their names
}

bool UISetting::onBack() {
  if (!keyBindingsOpen()) return UIBevBase::onBack();
  // While the panel waits, Esc is the wait's: it cancels only that.
  if (!m_keys.capturing()) closeKeyBindings();
  return true;
}

void UISetting::onFrameTick(float) {
  const platform::Input* input = platform::Input::current();
  // Keys are polled only while their panel is open.
  if (input && keyBindingsOpen()) m_keys.tick(*input);
}

bool UISetting::keyBindingsOpen() const { return m_keyPanel && m_keyPanel->activeSelf(); }

void UISetting::openKeyBindings() {
  SceneObject* keyPanel = m_keyPanel.get();
  // Leaves before hiding the settings panel, so a screen without a key panel does not end up
  // empty.
  if (!keyPanel) return;
  if (m_panel) m_panel->gameObject().setActive(false);
  keyPanel->setActive(true);
  m_keys.reset();
}

void UISetting::closeKeyBindings() {
  // Comes first so that a wait for a key does not outlast the panel. doShow() also calls this
  // method when nothing is open.
  m_keys.cancelCapture();
  if (SceneObject* keyPanel = m_keyPanel.get()) keyPanel->setActive(false);
  if (m_panel) m_panel->gameObject().setActive(true);
}

void UISetting::onBtnSoundClick(bool bOpen) {
  if (SoundMgr* sound = SoundMgr::Instance()) sound->setBSoundOpen(bOpen);
  refreshSoundButtons();
}

void UISetting::onBtnLanguageClick(int index) {
  // Choosing the current language again would re-localise the screens for nothing.
  if (index == MultiLanguage::CurrLanguageIndex()) return;
  // The index has to change first, because the button refresh reads it.
  MultiLanguage::setCurrLanguageIndex(index);
  refreshLanguageButtons();
  if (UIMgr* ui = UIMgr::Instance()) ui->doLanguageChange();
}

void UISetting::refreshSoundButtons() {
  const SoundMgr* sound = SoundMgr::Instance();
  // Without a SoundMgr the switch is shown as on.
  showSwitch(m_btnSoundOpen.get(), m_btnSoundClose.get(), !sound || sound->BSoundOpen());
}

void UISetting::refreshLanguageButtons() {
  // Whatever index is not Chinese lights the English button.
  const bool bChinese = MultiLanguage::CurrLanguageIndex() == MultiLanguage::c_chinese;
  showLanguage(m_btnChinese.get(), bChinese);
  showLanguage(m_btnEnglish.get(), !bChinese);
}

void UISetting::refreshRows() {
  for (const BuiltRow& built : m_rows) refreshRow(built);
}

// One routine serves all row kinds, since the references a kind lacks are null and skipped. The
// flag is raised only around setValue(), the one call here that can come back through choose().
void UISetting::refreshRow(const BuiltRow& built) {
  const int value = built.row.read();
  m_bRefreshing = true;
  if (platform::Slider* slider = built.slider.get()) slider->setValue(static_cast<float>(value));
  m_bRefreshing = false;
  if (platform::TextLabel* label = built.value.get()) label->setText(std::to_string(value) + "%");
  if (built.on.get() || built.off.get()) showSwitch(built.on.get(), built.off.get(), value != 0);
}

// Counts the children of the rows object, authored rows included, so these indexes are not those
// of m_rows.
std::size_t UISetting::rowCount() const { return m_transRows ? m_transRows->childCount() : 0; }

platform::SceneObject* UISetting::rowObject(std::size_t index) const {
  return index < rowCount() ? m_transRows->child(index) : nullptr;
}

void UISetting::layoutRows() {
  const std::size_t count = rowCount();
  for (std::size_t i = 0; i < count; ++i) {
    auto* layout = m_transRows->child(i)->getComponent<platform::RectLayout>();
    if (!layout) continue;
    const float column = static_cast<float>(i % c_columns) * 2.0f - 1.0f;
    const auto line = static_cast<float>(i / c_columns);
    layout->setAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    layout->setAnchoredPosition({column * c_columnOffset, -(c_rowsTop + line * c_rowPitch)});
  }
  if (platform::RectLayout* panel = m_panel.get()) {
    // Rounds up so that an odd last row still gets a line. Five rows make 3 lines and a height of
    // 210 + 2.5 * 132 + 190 = 730: the last line's centre is 2 pitches below the first, and half a
    // pitch is added under it.
    const auto lines = static_cast<float>((count + c_columns - 1) / c_columns);
    panel->setSizeDelta({panel->sizeDelta().x, c_rowsTop + (lines - 0.5f) * c_rowPitch + c_panelBottom});
  }
}

}  // namespace cg
