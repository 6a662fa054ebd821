// Texts from the tables go through the particle replacement: any bytes, valid UTF-8 or not.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/Korean.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string out = Korean::ReplaceJosa(text);
  // Every form is shorter than its marker, so a text never grows.
  if (out.size() > text.size()) std::abort();
  if (text.find('(') == std::string::npos && out != text) std::abort();
  return 0;
}
