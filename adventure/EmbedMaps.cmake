# Writes the C++ source that holds the field maps (data/maps/*.json), so the built game carries
# them. Run at build time: cmake -DMAPS=<folder> -DOUTPUT=<source> -P <this>.
file(GLOB maps "${MAPS}/map*.json")
list(SORT maps)
set(entries "")
set(arrays "")
set(index 0)
foreach(map IN LISTS maps)
  get_filename_component(name "${map}" NAME_WE)
  file(READ "${map}" hex HEX)
  string(LENGTH "${hex}" hexLength)
  math(EXPR size "${hexLength} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND arrays "const unsigned char map${index}[] = {${bytes}0x00};\n")
  string(APPEND entries "      {\"${name}\", {reinterpret_cast<const char*>(map${index}), ${size}}},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE "${OUTPUT}.tmp" "// Generated at build time from data/maps. Not to be committed.
#include <string_view>
#include <utility>
#include <vector>

namespace {
${arrays}}  // namespace

std::vector<std::pair<std::string_view, std::string_view>> EmbeddedFieldMaps() {
  return {
${entries}  };
}
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
