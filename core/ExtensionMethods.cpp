/*
 * Reads typed values out of server JSON, converts text to integers, looks up localized texts and
 * drives small panel effects. The JSON readers share Find for the lookup, and the integer ones
 * WholeValue for the range check; a missing key or a wrong kind gives an empty or zero result
 * instead of an exception. The text and panel helpers reach the game state through
 * DataManager::instance() and cope with its absence.
 */
#include "core/ExtensionMethods.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "core/CommonPopupScript.h"
#include "core/CorePopups.h"
#include "core/DataManager.h"
#include "core/PopupManagerScript.h"
#include "platform/Engine.h"
#include "platform/Tween.h"

namespace {

// The pointer leads into data, so it is valid only while data lives unchanged. A key holding JSON
// null still gives a node, not nullptr.
const nlohmann::json* Find(const nlohmann::json& data, std::string_view param) {
  if (!data.is_object()) return nullptr;
  auto it = data.find(param);
  return it == data.end() ? nullptr : &*it;
}

// The range from tab to carriage return also covers line feed, vertical tab and form feed. Unlike
// std::isspace it ignores the locale and takes bytes above 127 without harm.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::optional<std::int64_t> WholeValue(const nlohmann::json& v) {
  // Must come before the integer test, which is true for unsigned numbers as well: 2^63 would
  // otherwise be read as a negative value.
  if (v.is_number_unsigned()) {
    auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return static_cast<std::int64_t>(u);
  }
  if (v.is_number_integer()) return v.get<std::int64_t>();
  return std::nullopt;
}

}  // namespace

const nlohmann::json* ExtensionMethods::GetGSData(const nlohmann::json& data, std::string_view param) {
  return Find(data, param);
}

// Nothing means no key or no string; an empty string in the JSON comes back as an empty string.
std::optional<std::string> ExtensionMethods::GetString(const nlohmann::json& data, std::string_view param) {
  const auto* v = Find(data, param);
  if (!v || !v->is_string()) return std::nullopt;
  return v->get<std::string>();
}

// A result of 0 may be a real 0, a missing key or a mismatch; call GetGSData where the difference
// matters.
int ExtensionMethods::GetInt(const nlohmann::json& data, std::string_view param) {
  const auto* v = Find(data, param);
  auto whole = v ? WholeValue(*v) : std::nullopt;
  // Beyond 32 bits is no int of ours; 0 like any other mismatch.
  if (!whole || *whole < std::numeric_limits<int>::min() || *whole > std::numeric_limits<int>::max()) {
    return 0;
  }
  return static_cast<int>(*whole);
}

// Looser than GetInt: a float with a whole value counts too, so 5.0 gives 5 while 5.5 gives 0.
std::int64_t ExtensionMethods::GetLong(const nlohmann::json& data, std::string_view param) {
  const auto* v = Find(data, param);
  if (!v) return 0;
  if (auto whole = WholeValue(*v)) return *whole;
  if (v->is_number_float()) {
    const double d = v->get<double>();
    // Only whole values that fit; 2^63 itself is out of range.
    if (std::isfinite(d) && std::floor(d) == d && d >= -9223372036854775808.0 && d < 9223372036854775808.0) {
      return static_cast<std::int64_t>(d);
    }
  }
  return 0;
}

// An integer node gives 0, so a server value written as 5 rather than 5.0 is not read here.
float ExtensionMethods::GetFloat(const nlohmann::json& data, std::string_view param) {
  const auto* v = Find(data, param);
  if (!v || !v->is_number_float()) return 0;
  // The range test below is a negated "<=" so that NaN, which fails every comparison, also ends as
  // 0.
  const double d = v->get<double>();
  // Converting a double beyond float range is undefined; such a value is no float of ours.
  if (!(std::abs(d) <= static_cast<double>(std::numeric_limits<float>::max()))) return 0;
  return static_cast<float>(d);
}

bool ExtensionMethods::GetBoolean(const nlohmann::json& data, std::string_view param) {
  const auto* v = Find(data, param);
  return v && v->is_boolean() && v->get<bool>();
}

nlohmann::json ExtensionMethods::GetGSDataList(const nlohmann::json& data, std::string_view param) {
  const auto* v = Find(data, param);
  if (v && v->is_array()) return *v;
  return nlohmann::json::array();
}

int ExtensionMethods::ConvertToInt(std::string_view targetObject) {
  while (!targetObject.empty() && IsSpace(targetObject.front())) targetObject.remove_prefix(1);
  while (!targetObject.empty() && IsSpace(targetObject.back())) targetObject.remove_suffix(1);
  // std::from_chars takes a minus sign but no plus, so one plus is dropped first. "+-5" keeps its
  // plus and therefore fails as a whole.
  if (targetObject.size() > 1 && targetObject.front() == '+' && targetObject[1] != '-') {
    targetObject.remove_prefix(1);
  }
  int value = 0;
  const char* end = targetObject.data() + targetObject.size();
  auto r = std::from_chars(targetObject.data(), end, value);
  // Leftover characters reject the text: "12a" gives 0, not 12. Empty text and values beyond 32
  // bits give 0 too.
  if (r.ec != std::errc() || r.ptr != end) return 0;
  return value;
}

// The string "12" and the number 12 both give 12; the float 12.0 gives 0.
int ExtensionMethods::JsonToInt(const nlohmann::json& targetObject) {
  if (targetObject.is_string()) return ConvertToInt(std::string_view(targetObject.get_ref<const std::string&>()));
  if (auto whole = WholeValue(targetObject)) {
    if (*whole >= std::numeric_limits<int>::min() && *whole <= std::numeric_limits<int>::max()) {
      return static_cast<int>(*whole);
    }
  }
  return 0;
}

std::optional<std::string> ExtensionMethods::GetLocalizingText(std::string_view Id) {
  DataManager* dm = DataManager::instance();
  if (!dm) return std::nullopt;
  return GetLocalizingText(dm->LocalizingDictionary, Id);
}

std::optional<std::string> ExtensionMethods::GetLocalizingText(const LocalizingDictionary& dictionary,
                                                               std::string_view Id) {
  auto it = dictionary.find(std::string(Id));
  if (it == dictionary.end() || !it->second) return std::nullopt;
  // Full-width marks carry no space of their own; the lines wrap badly without one.
  static constexpr std::string_view kMarks[] = {"\uFF0C", "\u3002", "\uFF1F", "\uFF01"};
  // Works on a copy, so the dictionary's own text stays unspaced and a repeated lookup does not
  // pile up spaces.
  std::string text = *it->second;
  for (std::string_view mark : kMarks) {
    std::string out;
    out.reserve(text.size() + 8);
    std::size_t from = 0;
    // The search resumes behind the mark just copied. A mark at the very end gets its space as
    // well, and one already followed by a space ends up with two.
    for (std::size_t at; (at = text.find(mark, from)) != std::string::npos; from = at + mark.size()) {
      out.append(text, from, at + mark.size() - from);
      out.push_back(' ');
    }
    out.append(text, from, std::string::npos);
    text = std::move(out);
  }
  return text;
}

void ExtensionMethods::setBackGameObject(pf::GameObject& selfGameObject, bool setActive,
                                         std::function<void()> customAction) {
  selfGameObject.SetActive(setActive);
  if (!setActive) return;
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  // The entry of a destroyed panel reads as null and so cannot match. While a hidden panel's entry
  // is still listed, showing it again also keeps its old place in the order.
  for (const auto& entry : dm->_loadSetActiveObject)
    if (entry.first.Get() == &selfGameObject) return;
  dm->_loadSetActiveObject.emplace_back(pf::Ref<pf::GameObject>(&selfGameObject), std::move(customAction));
}

void ExtensionMethods::setOpenEvent(pf::GameObject& selfGameObject) {
  pf::tween::KillAll(selfGameObject.transform(), false);
  pf::tween::PunchScale(selfGameObject.transform(), {0.1f, 0.1f, 0.1f}, 0.3, 10, 1);
}

// The result depends on the network alone: it is true even if the popup could not be shown or has
// no CommonPopupScript.
bool ExtensionMethods::boolInternetNotReachable() {
  if (pf::Engine::Current().app().InternetReachability() != pf::NetworkReachability::NotReachable) return false;
  if (pf::GameObject* popup = PopupManagerScript::ShowPopup(CorePopupPaths::AndroidCommonPopup, true, true)) {
    if (auto* dialog = popup->GetComponent<CommonPopupScript>()) {
      dialog->SetPopup(GetLocalizingText("167"), GetLocalizingText("65313"), GetLocalizingText("30114"), nullptr,
                       std::nullopt, nullptr, true, false);
    }
  }
  return true;
}

void ExtensionMethods::SetLocalPositionX(pf::Transform& transform, float value) { transform.localPosition.x = value; }

void ExtensionMethods::SetLocalPositionY(pf::Transform& transform, float value) { transform.localPosition.y = value; }

std::string ExtensionMethods::GetString(const ServerCommonRsp& rsp, std::string_view param) {
  if (!rsp.data || !rsp.data->is_object()) return "";
  auto it = rsp.data->find(param);
  if (it == rsp.data->end()) return "";
  if (it->is_string()) return it->get<std::string>();
  // The replace handler keeps dump from throwing on invalid UTF-8. Other kinds come out as compact
  // JSON: 5 gives "5" and null gives "null".
  return it->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
