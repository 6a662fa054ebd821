#pragma once
// Field tables for the game's records. Balance rows and server records name fields as text,
// so each record lists its fields once, in declaration order:
//
//   struct StatData {
//     using Self = StatData;
//     int MAX_VALUE = 0;
//     int MIN_VALUE = 0;
//     TAVIX_FIELDS(TAVIX_FIELD(MAX_VALUE), TAVIX_FIELD(MIN_VALUE))
//   };
//
// From that list come the JSON mapping (a missing key keeps the default, an extra key is
// ignored, a value of the wrong kind fails the record), the JSON writing in field order, and
// access to int fields by exact, case-sensitive name.
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

namespace reflect {

template <class T, class M>
struct FieldRef {
  std::string_view name;
  M T::*member;
  using Type = M;
};

template <class T, class M>
constexpr FieldRef<T, M> Field(std::string_view name, M T::*member) {
  return {name, member};
}

#define TAVIX_FIELD(name) ::reflect::Field(#name, &Self::name)
#define TAVIX_FIELDS(...) \
  static constexpr auto Fields() { return std::tuple{__VA_ARGS__}; }

template <class T>
concept Record = requires {
  T::Fields();
};

template <class T, class F>
void ForEachField(T& object, F&& f) {
  std::apply([&](auto&&... field) { (f(field.name, object.*(field.member)), ...); }, T::Fields());
}

template <class T, class F>
void ForEachField(const T& object, F&& f) {
  std::apply([&](auto&&... field) { (f(field.name, object.*(field.member)), ...); }, T::Fields());
}

// ---- reading ------------------------------------------------------------------------------

using Json = nlohmann::json;

template <class T>
bool Read(const Json& j, T& out, std::string& error);

inline bool ReadNumberAsInt(const Json& j, std::int64_t lo, std::int64_t hi, std::int64_t& out) {
  if (j.is_number_integer()) {
    if (j.is_number_unsigned()) {
      auto u = j.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(hi)) return false;
      out = static_cast<std::int64_t>(u);
      return true;
    }
    auto v = j.get<std::int64_t>();
    if (v < lo || v > hi) return false;
    out = v;
    return true;
  }
  if (j.is_number_float()) {  // 5.0 is a whole number written as a float
    double d = j.get<double>();
    if (!std::isfinite(d) || d != std::trunc(d) || d < static_cast<double>(lo) || d > static_cast<double>(hi))
      return false;
    out = static_cast<std::int64_t>(d);
    return true;
  }
  return false;
}

template <class T>
struct Reader {
  static bool Read(const Json& j, T& out, std::string& error) {
    if constexpr (std::is_same_v<T, bool>) {
      if (!j.is_boolean()) return Fail(error, "a boolean");
      out = j.get<bool>();
      return true;
    } else if constexpr (std::is_integral_v<T>) {
      std::int64_t v = 0;
      if (!ReadNumberAsInt(j, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), v))
        return Fail(error, "an integer");
      out = static_cast<T>(v);
      return true;
    } else if constexpr (std::is_floating_point_v<T>) {
      if (!j.is_number()) return Fail(error, "a number");
      out = j.get<T>();
      return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (!j.is_string()) return Fail(error, "a text");
      out = j.get_ref<const std::string&>();
      return true;
    } else if constexpr (std::is_same_v<T, Json>) {
      out = j;
      return true;
    } else if constexpr (Record<T>) {
      return ReadRecord(j, out, error);
    } else {
      static_assert(sizeof(T) == 0, "no JSON reader for this field type");
    }
  }
  static bool Fail(std::string& error, const char* wanted) {
    error = std::string("expected ") + wanted;
    return false;
  }
  static bool ReadRecord(const Json& j, T& out, std::string& error);
};

template <class T>
struct Reader<std::optional<T>> {
  static bool Read(const Json& j, std::optional<T>& out, std::string& error) {
    if (j.is_null()) {
      out.reset();
      return true;
    }
    T value{};
    if (!Reader<T>::Read(j, value, error)) return false;
    out = std::move(value);
    return true;
  }
};

template <class T>
struct Reader<std::shared_ptr<T>> {
  static bool Read(const Json& j, std::shared_ptr<T>& out, std::string& error) {
    // A fresh object each time: a row never writes into a record shared with another row.
    auto value = std::make_shared<T>();
    if (!Reader<T>::Read(j, *value, error)) return false;
    out = std::move(value);
    return true;
  }
};

template <class T>
struct Reader<std::vector<T>> {
  static bool Read(const Json& j, std::vector<T>& out, std::string& error) {
    if (!j.is_array()) {
      error = "expected a list";
      return false;
    }
    std::vector<T> items;
    items.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      T item{};
      if (!Reader<T>::Read(j[i], item, error)) {
        error = "[" + std::to_string(i) + "] " + error;
        return false;
      }
      items.push_back(std::move(item));
    }
    out = std::move(items);
    return true;
  }
};

template <class V>
struct Reader<std::map<std::string, V>> {
  static bool Read(const Json& j, std::map<std::string, V>& out, std::string& error) {
    if (!j.is_object()) {
      error = "expected an object";
      return false;
    }
    std::map<std::string, V> items;
    for (auto it = j.begin(); it != j.end(); ++it) {
      V value{};
      if (!Reader<V>::Read(it.value(), value, error)) {
        error = it.key() + ": " + error;
        return false;
      }
      items.emplace(it.key(), std::move(value));
    }
    out = std::move(items);
    return true;
  }
};

template <class T>
bool Read(const Json& j, T& out, std::string& error) {
  return Reader<T>::Read(j, out, error);
}

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// Per record type, a hash table from key to the reader of that field, so mapping a row costs
// one lookup per key present.
template <class T>
using FieldReader = std::function<bool(const Json&, T&, std::string&)>;

template <class T>
const std::unordered_map<std::string_view, FieldReader<T>>& FieldReaders() {
  static const auto table = [] {
    std::unordered_map<std::string_view, FieldReader<T>> t;
    std::apply(
        [&](auto&&... field) {
          (t.emplace(field.name,
                     [member = field.member](const Json& j, T& obj, std::string& error) -> bool {
                       using M = std::remove_cvref_t<decltype(obj.*member)>;
                       // null reads as absent, except where the field can hold "no value"
                       if (j.is_null() && !IsOptional<M>::value) return true;
                       return Reader<M>::Read(j, obj.*member, error);
                     }),
           ...);
        },
        T::Fields());
    return t;
  }();
  return table;
}

template <class T>
bool Reader<T>::ReadRecord(const Json& j, T& out, std::string& error) {
  if (!j.is_object()) {
    error = "expected an object";
    return false;
  }
  const auto& readers = FieldReaders<T>();
  for (auto it = j.begin(); it != j.end(); ++it) {
    auto found = readers.find(std::string_view(it.key()));
    if (found == readers.end()) continue;
    if (!found->second(it.value(), out, error)) {
      error = it.key() + ": " + error;
      return false;
    }
  }
  return true;
}

// Maps one JSON object onto a record; on failure `out` may be partly written (map into a
// fresh record and keep it only on success).
template <Record T>
bool FromJson(const Json& j, T& out, std::string& error) {
  return Reader<T>::Read(j, out, error);
}

// ---- writing --------------------------------------------------------------------------------

using OrderedJson = nlohmann::ordered_json;

template <class T>
OrderedJson Write(const T& value);

template <class T>
struct Writer {
  static OrderedJson Write(const T& value) {
    if constexpr (Record<T>) {
      OrderedJson j = OrderedJson::object();
      ForEachField(value,
                   [&](std::string_view name, const auto& member) { j[std::string(name)] = reflect::Write(member); });
      return j;
    } else if constexpr (std::is_same_v<T, Json>) {
      return OrderedJson::parse(value.dump());
    } else {
      return OrderedJson(value);
    }
  }
};

template <class T>
struct Writer<std::optional<T>> {
  static OrderedJson Write(const std::optional<T>& v) { return v ? reflect::Write(*v) : OrderedJson(nullptr); }
};

template <class T>
struct Writer<std::shared_ptr<T>> {
  static OrderedJson Write(const std::shared_ptr<T>& v) { return v ? reflect::Write(*v) : OrderedJson(nullptr); }
};

template <class T>
struct Writer<std::vector<T>> {
  static OrderedJson Write(const std::vector<T>& v) {
    OrderedJson j = OrderedJson::array();
    for (const auto& item : v) j.push_back(reflect::Write(item));
    return j;
  }
};

template <class V>
struct Writer<std::map<std::string, V>> {
  static OrderedJson Write(const std::map<std::string, V>& v) {
    OrderedJson j = OrderedJson::object();
    for (const auto& [key, item] : v) j[key] = reflect::Write(item);
    return j;
  }
};

template <class T>
OrderedJson Write(const T& value) {
  return Writer<T>::Write(value);
}

// ---- access by name ------------------------------------------------------------------------

// The int field of T with exactly this name, or nullptr.
template <Record T, class M = int>
M T::*MemberByName(std::string_view name) {
  static const auto table = [] {
    std::unordered_map<std::string_view, M T::*> t;
    std::apply(
        [&](auto&&... field) {
          auto add = [&](auto&& f) {
            if constexpr (std::is_same_v<typename std::remove_cvref_t<decltype(f)>::Type, M>)
              t.emplace(f.name, f.member);
          };
          (add(field), ...);
        },
        T::Fields());
    return t;
  }();
  auto it = table.find(name);
  return it == table.end() ? nullptr : it->second;
}

// Names of T's fields of type M, in declaration order.
template <Record T, class M = int>
const std::vector<std::string_view>& FieldNames() {
  static const auto names = [] {
    std::vector<std::string_view> v;
    std::apply(
        [&](auto&&... field) {
          auto add = [&](auto&& f) {
            if constexpr (std::is_same_v<typename std::remove_cvref_t<decltype(f)>::Type, M>) v.push_back(f.name);
          };
          (add(field), ...);
        },
        T::Fields());
    return v;
  }();
  return names;
}

}  // namespace reflect
