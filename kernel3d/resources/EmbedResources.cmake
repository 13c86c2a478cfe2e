# Writes a C++ source that holds resource files as byte arrays and finds them by name.
#   cmake -DOUTPUT=<file.cpp> -DRESOURCES="<name>=<file>;..." -P EmbedResources.cmake
set(entries "")
set(arrays "")
set(index 0)
foreach(item IN LISTS RESOURCES)
  string(FIND "${item}" "=" eq)
  string(SUBSTRING "${item}" 0 ${eq} name)
  math(EXPR start "${eq} + 1")
  string(SUBSTRING "${item}" ${start} -1 file)
  file(READ "${file}" hex HEX)
  string(LENGTH "${hex}" hexlen)
  math(EXPR size "${hexlen} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x..,){32})" "\\1\n" bytes "${bytes}")
  string(APPEND arrays "const unsigned char Res${index}[] = {\n${bytes}0};\n")
  string(APPEND entries "  {\"${name}\", reinterpret_cast<const char*>(Res${index}), ${size}},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE "${OUTPUT}.tmp" "// Generated from the resource files; do not edit.
#include \"kernel3d/ProgramResources.h\"

#include <cstddef>
#include <string>

namespace {
${arrays}
struct TResource {
  const char* Name;
  const char* Data;
  std::size_t Size;
};
const TResource Resources[] = {
${entries}};
} // namespace

std::string_view FindProgramResource(std::string_view Name)
{
  for (const TResource& r : Resources) {
    if (Name == r.Name) {
      return {r.Data, r.Size};
    }
  }
  throw EResNotFound(\"Resource \" + std::string(Name) + \" not found\");
}
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
