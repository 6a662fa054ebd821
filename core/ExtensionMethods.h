#pragma once
// Shared helpers every manager calls: typed readers of server JSON, text-to-integer
// conversion, list joining, the build flags and the global busy flag. Screen helpers that need
// the engine or the game state are added to this class next to these.
#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "core/ServerCommonRsp.h"

namespace pf {
class GameObject;
class Transform;
}  // namespace pf

class ExtensionMethods {
 public:
  // A build flag that reads both as a value and as a call: `if (IsDev)` and `if (IsDev())`.
  struct BuildFlag {
    bool value;
    constexpr operator bool() const { return value; }
    constexpr bool operator()() const { return value; }
  };

#ifdef __ANDROID__
  static constexpr BuildFlag IsAndroid{true};
#else
  static constexpr BuildFlag IsAndroid{false};
#endif
#ifdef TAVIX_IOS
  static constexpr BuildFlag IsIOS{true};
#else
  static constexpr BuildFlag IsIOS{false};
#endif
  // Never inside the engine's editor: the game runs on our own engine layer.
  static constexpr BuildFlag IsEditor{false};
#ifdef TAVIX_DEV_BUILD
  static constexpr BuildFlag IsDev{true};
#else
  static constexpr BuildFlag IsDev{false};
#endif

  // Busy while a request or an uninterruptible sequence runs; the back key is ignored then.
  // One flag for all of them: whichever ends first clears it. Main thread only.
  static inline bool _isAction = false;
  static inline bool& isAction = _isAction;

  // JSON readers. `data` is an object node of a reply; null or any other kind counts as none.
  // Integers and floats are different kinds: 5 is no float and 5.0 is no integer.
  static const nlohmann::json* GetGSData(const nlohmann::json& data, std::string_view param);
  static std::optional<std::string> GetString(const nlohmann::json& data, std::string_view param);
  static int GetInt(const nlohmann::json& data, std::string_view param);
  static std::int64_t GetLong(const nlohmann::json& data, std::string_view param);
  static float GetFloat(const nlohmann::json& data, std::string_view param);
  static bool GetBoolean(const nlohmann::json& data, std::string_view param);
  // The array under the key, copied, or a new empty array.
  static nlohmann::json GetGSDataList(const nlohmann::json& data, std::string_view param);

  // Decimal 32-bit integer with surrounding white space and one leading sign; 0 otherwise.
  static int ConvertToInt(std::string_view targetObject);
  // A JSON string converts by its text, an integer by its value; anything else gives 0. The
  // tables' key-ordered JSON reads the same way. (A template so that a std::string argument does
  // not also match through json's conversion.)
  template <class T>
  requires std::same_as<T, nlohmann::json> || std::same_as<T, nlohmann::ordered_json>
  static int ConvertToInt(const T& targetObject) {
    if constexpr (std::same_as<T, nlohmann::json>) {
      return JsonToInt(targetObject);
    } else {
      if (targetObject.is_string()) {
        return ConvertToInt(std::string_view(targetObject.template get_ref<const std::string&>()));
      }
      return targetObject.is_number_integer() ? JsonToInt(nlohmann::json(targetObject)) : 0;
    }
  }

  template <std::ranges::input_range R>
  requires std::convertible_to<std::ranges::range_reference_t<R>, std::string_view>
  static std::string MkString(const R& iQueryable, std::string_view seperator) {
    std::string out;
    bool first = true;
    for (auto&& item : iQueryable) {
      if (!first) out.append(seperator);
      out.append(std::string_view(item));
      first = false;
    }
    return out;
  }

  // ---- texts and screens (main thread, need the engine) ----

  // The text of a text id in the current language, with a space after each full-width comma,
  // full stop, question and exclamation mark; none for an unknown id, an id without text, or
  // no game state.
  static std::optional<std::string> GetLocalizingText(std::string_view Id);
  // The same over a given dictionary (the game-data load reads the one it is building).
  using LocalizingDictionary = std::unordered_map<std::string, std::optional<std::string>>;
  static std::optional<std::string> GetLocalizingText(const LocalizingDictionary& dictionary, std::string_view Id);

  // Shows or hides the panel; a shown panel enters the back-key registry with its close action
  // unless it is there already (then the first action stays). Hiding leaves the entry.
  static void setBackGameObject(pf::GameObject& selfGameObject, bool setActive,
                                std::function<void()> customAction = nullptr);
  // The menu's open pop: stops the running tweens of the object's transform where they are (a
  // fade of the object goes on), then a small punch.
  static void setOpenEvent(pf::GameObject& selfGameObject);
  // With no network: the common "check your connection" dialog, and true.
  static bool boolInternetNotReachable();

  static void SetLocalPositionX(pf::Transform& transform, float value);
  static void SetLocalPositionY(pf::Transform& transform, float value);

  // ---- server replies ----
  static ServerCommonRsp ServerData(const pf::HttpRequest& request, const pf::HttpResponse& response) {
    return ::ServerData(request, response);
  }
  static bool isRspOK(const ServerCommonRsp& rsp) { return ::isRspOK(rsp); }
  static bool HasErrors(const ServerCommonRsp& rsp) { return ::HasErrors(rsp); }
  // The value under `param` of a reply's data as text: a JSON string gives its own text, other
  // kinds their JSON text; empty when there is no data or no such key.
  static std::string GetString(const ServerCommonRsp& rsp, std::string_view param);

 private:
  static int JsonToInt(const nlohmann::json& targetObject);
};
