/*
 * Turns a button's place and scale into JSON and back, and puts such layouts on the camp and item
 * buttons. Start applies the stored ones and SetBtnData a single one handed in; both go through
 * ApplyLayout, which picks the button by kind. FromJson yields a layout only when every value
 * passes its checks, so a bad text leaves the button untouched.
 */
#include "adventure/CustomizingBtn.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "core/Crypto.h"
#include "platform/Log.h"
#include "platform/Ui.h"

using nlohmann::json;

namespace {

// A layout is a place on the reference screen and a scale a button can be drawn at.
constexpr float kMaxScale = 10;

// Gives nothing for a missing key, a value that isn't a number or one that isn't finite, so the
// caller can test all five members alike.
std::optional<float> Member(const json& o, const char* key) {
  if (!o.is_object() || !o.contains(key) || !o[key].is_number()) return std::nullopt;
  const double v = o[key].get<double>();
  if (!std::isfinite(v)) return std::nullopt;
  return static_cast<float>(v);
}

}  // namespace

std::string ObjectTransformClass::ToJson() const {
  json o = {{"RectTransform", {{"x", RectTransform.x}, {"y", RectTransform.y}}},
            {"Scale", {{"x", Scale.x}, {"y", Scale.y}, {"z", Scale.z}}}};
  return o.dump();
}

std::optional<ObjectTransformClass> ObjectTransformClass::FromJson(std::string_view text) {
  // With exceptions turned off, malformed text comes back as a discarded value instead of
  // throwing.
  json o = json::parse(text, nullptr, false);
  if (o.is_discarded() || !o.is_object() || !o.contains("RectTransform") || !o.contains("Scale")) return std::nullopt;
  const json& r = o["RectTransform"];
  const json& s = o["Scale"];
  auto x = Member(r, "x"), y = Member(r, "y");
  auto sx = Member(s, "x"), sy = Member(s, "y"), sz = Member(s, "z");
  if (!x || !y || !sx || !sy || !sz) return std::nullopt;
  const pf::Vec2 screen = pf::Canvas::kReferenceSize;
  // Either offset may reach one full reference screen in both directions; anything beyond is
  // refused.
  if (std::abs(*x) > screen.x || std::abs(*y) > screen.y) return std::nullopt;
  // A zero or negative x or y scale would collapse or mirror the button, so both must be above 0
  // and at most 10. For z, 0 is accepted too.
  if (*sx <= 0 || *sy <= 0 || *sx > kMaxScale || *sy > kMaxScale || *sz < 0 || *sz > kMaxScale) return std::nullopt;
  return ObjectTransformClass{{*x, *y}, {*sx, *sy, *sz}};
}

// Reads the same two properties that ApplyTo writes, so a layout taken from one button can be put
// on another.
ObjectTransformClass ObjectTransformClass::Of(const pf::GameObject& button) {
  return {button.transform().anchoredPosition(), button.transform().localScale};
}

void ObjectTransformClass::ApplyTo(pf::GameObject& button) const {
  button.transform().SetAnchoredPosition(RectTransform);
  button.transform().localScale = Scale;
}

void ApplyLayout(std::string_view kind, std::string_view text, pf::GameObject* camp, pf::GameObject* item) {
  pf::GameObject* target = kind == CustomizingKeys::kCampKind ? camp : kind == CustomizingKeys::kItemKind ? item : nullptr;
  // Any other kind, or a null button, ends here quietly, before the text is parsed.
  if (!target) return;
  if (auto layout = ObjectTransformClass::FromJson(text)) {
    layout->ApplyTo(*target);
  } else {
    pf::debuglog::Write(pf::LogLevel::Warning, "the stored " + std::string(kind) + " layout is unreadable; kept the default");
  }
}

void ApplyStoredLayouts(pf::GameObject* camp, pf::GameObject* item) {
  const std::pair<std::string_view, std::string_view> stored[] = {{CustomizingKeys::kCamp, CustomizingKeys::kCampKind},
                                                                   {CustomizingKeys::kItem, CustomizingKeys::kItemKind},
                                                                   {CustomizingKeys::kJoystick, CustomizingKeys::kJoystickKind}};
  for (auto [key, kind] : stored) {
    const std::string text = Crypto::GetString(key, "");
    // Blank text means nothing is stored under that key; skipping it keeps the default without
    // logging a warning.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) continue;
    ApplyLayout(kind, text, camp, item);
  }
}

void CustomizingBtn::Start() { ApplyStoredLayouts(CampGameObject.Get(), ItemBtnGameObject.Get()); }

// Changes the button on the spot and writes nothing to the store.
void CustomizingBtn::SetBtnData(std::string_view kind, std::string_view text) {
  ApplyLayout(kind, text, CampGameObject.Get(), ItemBtnGameObject.Get());
}
