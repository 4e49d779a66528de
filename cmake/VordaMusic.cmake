# Music sources compiled by the build: each .mml is compiled by the vorda
# just built ("vorda sound mml") into an .sdz beside its source, where the
# game that plays it finds it. The .sdz files are not part of the sources
# (.gitignore).
#
#   vorda_compile_music(TARGET GLOB_EXPRESSION...)
#
# makes TARGET, part of the default build, compile every file the glob
# expressions match (GLOB_RECURSE, so "**" is not needed for subfolders).
function(vorda_compile_music target)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARGN})
  set(compiled_files)
  foreach(source ${sources})
    string(REGEX REPLACE "\\.mml$" ".sdz" compiled ${source})
    file(RELATIVE_PATH shown ${PROJECT_SOURCE_DIR} ${compiled})
    add_custom_command(OUTPUT ${compiled}
      COMMAND $<TARGET_FILE:vorda> sound mml ${source} -o ${compiled}
      DEPENDS vorda ${source}
      COMMENT "Compiling the music ${shown}"
      VERBATIM)
    list(APPEND compiled_files ${compiled})
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${compiled_files})
endfunction()
