#pragma once
// Composite formatting as the phone's runtime reads it, for log lines and table texts:
// "{index[,alignment][:format]}" items and "{{" / "}}" for braces. Numbers are written the
// invariant way ("." decimal mark, "," between thousands); a double carries 15 significant
// digits and a float 7, and halves round away from zero. Formats understood: none or "G",
// "N" with an optional count of decimals ("N0"), and digit patterns of "0", "#" and one "."
// ("00", "0.0", "0."). Texts and flags ignore the format.
#include <array>
#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

class CompositeFormat {
 public:
  // One argument: a whole number, a floating-point number, a flag or a text.
  class Arg {
   public:
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) Arg(T v) {
      if constexpr (std::signed_integral<T>) value_ = static_cast<std::int64_t>(v);
      else value_ = static_cast<std::uint64_t>(v);
    }
    Arg(bool v) : value_(v) {}
    Arg(char c) : value_(std::string(1, c)) {}
    Arg(float v) : value_(v) {}
    Arg(double v) : value_(v) {}
    Arg(std::string_view s) : value_(std::string(s)) {}
    Arg(const char* s) : value_(std::string(s ? s : "")) {}
    Arg(const std::string& s) : value_(s) {}
    // A missing text writes nothing.
    Arg(const std::optional<std::string>& s) : value_(s.value_or("")) {}

    using Value = std::variant<std::int64_t, std::uint64_t, double, float, bool, std::string>;
    const Value& value() const { return value_; }

   private:
    Value value_;
  };

  // The filled text, or none when the format is malformed (a lone brace, "{}", a missing
  // index), names an argument that is not there, or has a format the argument cannot take.
  static std::optional<std::string> TryFormat(std::string_view format, std::span<const Arg> args);

  // The same, but a format that cannot be filled comes back unchanged.
  static std::string Format(std::string_view format, std::span<const Arg> args);
  template <class... Args>
  requires(std::constructible_from<Arg, const Args&>&&...) static std::string
      Format(std::string_view format, const Args&... args) {
    const std::array<Arg, sizeof...(Args)> list{Arg(args)...};
    return Format(format, std::span<const Arg>(list));
  }
};
