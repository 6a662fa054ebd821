#pragma once
// Korean particles: a text that inserts a word writes the particle as a two-form marker such as
// "이(가)"; the form that fits depends on whether the character before it has a final consonant.
#include <array>
#include <map>
#include <string>
#include <string_view>

class Korean {
 public:
  class Josa {
   public:
    struct JosaPair {
      std::string josa1;  // after a final consonant (and at the start of a text)
      std::string josa2;  // otherwise
    };

    Josa();
    std::string Replace(std::string_view src) const;

    static bool HasJong(char32_t inChar);
    static bool HasJongExceptRieul(char32_t inChar);

    // The markers as literal alternatives, in the order they are tried.
    std::array<std::string, 8> josaRegex;
    std::map<std::string, JosaPair, std::less<>> josaPatternPaird;
  };

  // `src` with every marker replaced; marker-free text comes back unchanged.
  static std::string ReplaceJosa(std::string_view src);

 private:
  static const Josa& Instance();
};
