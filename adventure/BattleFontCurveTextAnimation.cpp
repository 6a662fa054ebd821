/*
 * Cuts a string into UTF-8 characters and plays them over a fixed row of text widgets in one
 * coroutine: hide the widgets beyond the text, pop in each character, fade them, then clear and
 * reactivate the row. All runs share the same widgets, so overlapping texts write over each other.
 */
#include "adventure/BattleFontCurveTextAnimation.h"

#include "core/ScreenKit.h"
#include "platform/Log.h"
#include "platform/Tween.h"

namespace {
// The text split into characters (UTF-8 sequences).
std::vector<std::string> Characters(const std::string& s) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length: 0x41 is one byte, while 0xEA starts a three-byte character.
    // A byte that fits no pattern counts as one, so the loop still moves forward.
    const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 1;
    out.push_back(s.substr(i, n));
    i += n;
  }
  return out;
}
}  // namespace

BattleFontCurveTextAnimation& BattleFontCurveTextAnimation::Build(pf::GameObject& parent, std::string name, pf::Vec2 at) {
  constexpr float kWidth = 56;
  pf::GameObject& row = ui::Node(parent, std::move(name), ui::At(at, {kWidth * kSlots, 90}));
  auto& digits = row.AddComponent<BattleFontCurveTextAnimation>();
  for (int i = 0; i < kSlots; ++i) {
    // Centres the row on its parent: with 8 slots of width 56, slot 0 lies at -196 and slot 7 at
    // 196.
    const float x = (i - (kSlots - 1) / 2.f) * kWidth;
    digits.damageText.push_back(
        &ui::Label(row, "Char" + std::to_string(i), ui::At({x, 0}, {kWidth, 90}), {64, {1, 0.95f, 0.4f, 1}, true}));
  }
  return digits;
}

void BattleFontCurveTextAnimation::StartDamageAnimation(std::string damage) {
  StartCoroutine(AnimationText(std::move(damage)));
}

pf::Routine BattleFontCurveTextAnimation::AnimationText(std::string damage) {
  std::vector<std::string> chars = Characters(damage);
  if (chars.size() > damageText.size()) {
    // More characters than widgets: the row shows what fits.
    pf::debuglog::Write(pf::LogLevel::Warning, "damage digits: \"" + damage + "\" is longer than the row");
    chars.resize(damageText.size());
  }
  const std::size_t n = chars.size();
  // The comparison comes before the decrement, so an empty text (n is 0) hides widget 0 as well
  // and then stops before the unsigned index could wrap into use.
  for (std::size_t i = damageText.size(); i-- > n;)
    if (damageText[i]) damageText[i]->gameObject().SetActive(false);
  for (std::size_t i = 0; i < n; ++i) {
    if (pf::Text* t = damageText[i].Get()) {
      t->SetText(chars[i]);
      t->transform().localScale = {7, 7, 7};
      pf::tween::Scale(t->transform(), pf::Vec3{1, 1, 1}, 0.1).SetEase(pf::Ease::OutExpo);
    }
    co_await _waitForSecondsRealtime;
  }
  co_await _waitForSecondsRealtime;
  for (std::size_t i = 0; i < n; ++i)
    if (pf::Text* t = damageText[i].Get()) {
      t->SetText(chars[i]);
      pf::tween::Fade(*t, 0, 0.25).SetEase(pf::Ease::OutExpo);
    }
  co_await _waitForSecondsRealtime;
  for (std::size_t i = 0; i < n; ++i)
    if (pf::Text* t = damageText[i].Get()) {
      t->SetText("");
      // The fade has to be stopped before the alpha returns to 1, or a tween still running would
      // pull it down again.
      pf::tween::KillAll(t->gameObject());
      pf::Color c = t->color;
      c.a = 1;
      t->color = c;
    }
  for (auto& t : damageText)
    if (t) t->gameObject().SetActive(true);
}
