# Writes the language definition lists into a C++ source as byte arrays, so
# that their text reaches the program exactly as it stands in the files.
# Called with -DLEXICAL=... -DGRAMMAR=... -DOUTPUT=...
function(append_array out name path)
  file(READ ${path} hex HEX)
  string(LENGTH "${hex}" hexLength)
  math(EXPR size "${hexLength} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
  string(REGEX REPLACE "(('\\\\x[0-9a-f][0-9a-f]',){16})" "\\1\n" bytes "${bytes}")
  set(${out} "${${out}}extern const char ${name}[] = {\n${bytes}'\\0'};\nextern const size_t ${name}Size = ${size};\n" PARENT_SCOPE)
endfunction()

set(text "// Generated from the language definition lists; do not edit.\n#include <cstddef>\n\nnamespace vorda::compiler {\n")
append_array(text kLexicalDefinition ${LEXICAL})
append_array(text kGrammarDefinition ${GRAMMAR})
string(APPEND text "}  // namespace vorda::compiler\n")
file(WRITE ${OUTPUT}.tmp "${text}")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
