# Writes the C++ source that holds the cipher settings file's bytes, so the built game needs no
# file at run time. Run at build time: cmake -DINPUT=<settings file> -DOUTPUT=<source> -P <this>.
# Prints nothing of the content; the source is only ever written into the build tree.
if(NOT EXISTS "${INPUT}")
  message(FATAL_ERROR "cipher settings file not found: ${INPUT}")
endif()
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hexLength)
math(EXPR size "${hexLength} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n    " bytes "${bytes}")
set(text "// Generated at build time from the cipher settings file. Not to be committed.
#include <cstddef>
#include <string_view>

std::string_view BuiltInCipherSettingsText() {
  static const unsigned char bytes[] = {
    ${bytes}0x00};
  return {reinterpret_cast<const char*>(bytes), ${size}};
}
")
file(WRITE "${OUTPUT}" "${text}")
file(CHMOD "${OUTPUT}" PERMISSIONS OWNER_READ OWNER_WRITE)
