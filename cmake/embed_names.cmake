# Writes a C++ source that holds the census name lists as string constants,
# so that vorlaxen-gen carries its names and reads no file at run time.
#
#   cmake -DNAMES_DIR=src/tools/gen/names -DOUTPUT=census_name_text.cpp -P embed_names.cmake
#
# The lists hold upper-case letters and line feeds only, which a raw string
# literal keeps as they are.
set(lists
  censusSurnameText surnames.txt
  censusMaleNameText first-names-male.txt
  censusFemaleNameText first-names-female.txt)

set(source "// Made from ${NAMES_DIR} by cmake/embed_names.cmake at build time.\n")
string(APPEND source "#include \"tools/gen/census_name_text.h\"\n\nnamespace vx::gen {\n")
while(lists)
  list(POP_FRONT lists function file)
  file(READ ${NAMES_DIR}/${file} text)
  if(NOT text MATCHES "^[A-Z\n]*$")
    message(FATAL_ERROR "${NAMES_DIR}/${file} holds more than the letters A-Z and line feeds")
  endif()
  string(APPEND source "\nstd::string_view ${function}() {\n"
    "    static constexpr char kText[] = R\"names(${text})names\";\n"
    "    return {kText, sizeof kText - 1};\n}\n")
endwhile()
string(APPEND source "\n}  // namespace vx::gen\n")

file(WRITE ${OUTPUT} "${source}")
