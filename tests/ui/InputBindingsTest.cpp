/*
 * Checks the table that maps input actions to keys and pad buttons: its defaults, its round trip
 * through a preferences store and its parsing of damaged text. No scene is needed; save and load
 * work on a local store, and toText and fromText expose the stored form.
 */
#include "platform/prefs/PrefsStore.h"
#include "ui/InputBindings.h"

#include <gtest/gtest.h>

namespace cg::test {
namespace {

using platform::Key;
using platform::PadButton;

TEST(InputBindings, TheDefaultsAreTheDocumentedKeysAndAreNotStored) {
  const InputBindings b;
  EXPECT_EQ(b.binding(InputAction::MOVE_UP).key, Key::W);
  EXPECT_EQ(b.binding(InputAction::ATTACK).key, Key::J);
  EXPECT_EQ(b.binding(InputAction::ATTACK).button, PadButton::SOUTH);
  EXPECT_EQ(b.binding(InputAction::ATTACHED_SKILL).button, PadButton::EAST);
  EXPECT_EQ(b.binding(InputAction::PRESS).key, Key::RETURN);
  EXPECT_EQ(b.binding(InputAction::PRESS).otherKey, Key::SPACE);
  EXPECT_EQ(b.binding(InputAction::BACK).key, Key::ESCAPE);
  platform::PrefsStore store;
  // The row is planted so that save has to remove it; merely skipping the write would leave old
  // bindings to be loaded.
  store.setString(InputBindings::c_prefsKey, "stale");
  b.save(store);
  EXPECT_FALSE(store.hasKey(InputBindings::c_prefsKey)) << "a table at its defaults takes no row";
}

TEST(InputBindings, ARebindingSurvivesTheStoreAndDefaultsComeBack) {
  InputBindings b;
  // Binding a key replaces the pair: PRESS starts with RETURN and SPACE, and afterwards holds K
  // with COUNT, meaning none, as its other key.
  b.bindKey(InputAction::PRESS, Key::K);
  b.bindButton(InputAction::BACK, PadButton::NORTH);
  b.bindButton(InputAction::ATTACK, PadButton::COUNT);
  platform::PrefsStore store;
  b.save(store);
  InputBindings read;
  read.load(store);
  EXPECT_EQ(read.toText(), b.toText());
  EXPECT_EQ(read.binding(InputAction::PRESS).key, Key::K);
  EXPECT_EQ(read.binding(InputAction::PRESS).otherKey, Key::COUNT);
  EXPECT_EQ(read.binding(InputAction::BACK).button, PadButton::NORTH);
  EXPECT_EQ(read.binding(InputAction::ATTACK).button, PadButton::COUNT);
  read.restoreDefaults();
  EXPECT_TRUE(read.isDefault());
}

TEST(InputBindings, ADamagedTableKeepsWhatItGetsRightAndDefaultsTheRest) {
  const struct {
    const char* text;
    bool understood;
    Key attack;
  } cases[] = {
      {"ATTACK=K,-,SOUTH", true, Key::K},
      {"ATTACK=K,-,SOUTH;NOPE=W,-,-", false, Key::K},
      {"ATTACK=Q,-,SOUTH", false, Key::J},
      {"ATTACK=K,-", false, Key::J},
      {"ATTACK=K,-,SOUTH,EXTRA", false, Key::J},
      {";;=;", false, Key::J},
      {"", true, Key::J},
  };
  // Entries are judged one by one. An unknown action makes the result false but keeps the good
  // ATTACK=K beside it, while an entry with two or four fields is dropped whole and ATTACK stays
  // at J.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    InputBindings b;
    EXPECT_EQ(b.fromText(c.text), c.understood);
    EXPECT_EQ(b.binding(InputAction::ATTACK).key, c.attack);
    EXPECT_EQ(b.binding(InputAction::MOVE_UP).key, Key::W) << "what the text does not name keeps its default";
  }
}

}  // namespace
}  // namespace cg::test
