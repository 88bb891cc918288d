# Lays out one content source folder from several, for `ombrelune-content build`:
#
#   cmake -DOUT=<folder> "-DSOURCES=<first>;<second>;..." [-DSTAMP=<file>] -P StageContent.cmake
#
# OUT is made afresh of symbolic links: an entry found in one source only is linked as it is; a
# folder found in several becomes a real folder whose entries are merged the same way; a file
# found in several is taken from the first source that has it, so a hand-made file in the content
# folder replaces a generated one of the same name. Nothing is copied, so staging the tens of
# megabytes of generated pictures and sounds costs next to nothing. Top-level files (READMEs) and
# hidden entries are left out, as the content builder ignores them.
cmake_minimum_required(VERSION 3.25)

if(NOT OUT OR NOT SOURCES)
  message(FATAL_ERROR "StageContent: OUT and SOURCES are required")
endif()

function(stage_merge out top)
  set(dirs ${ARGN})
  set(names)
  foreach(dir IN LISTS dirs)
    file(GLOB children RELATIVE "${dir}" "${dir}/*")
    list(APPEND names ${children})
  endforeach()
  list(REMOVE_DUPLICATES names)
  list(SORT names)
  foreach(name IN LISTS names)
    if(name MATCHES "^\\.")
      continue()
    endif()
    set(holders)
    set(first_file "")
    foreach(dir IN LISTS dirs)
      if(IS_DIRECTORY "${dir}/${name}")
        list(APPEND holders "${dir}/${name}")
      elseif(EXISTS "${dir}/${name}" AND first_file STREQUAL "")
        set(first_file "${dir}/${name}")
      endif()
    endforeach()
    list(LENGTH holders count)
    if(NOT first_file STREQUAL "")
      if(top)
        continue()
      endif()
      file(CREATE_LINK "${first_file}" "${out}/${name}" SYMBOLIC)
    elseif(count EQUAL 1)
      file(CREATE_LINK "${holders}" "${out}/${name}" SYMBOLIC)
    elseif(count GREATER 1)
      file(MAKE_DIRECTORY "${out}/${name}")
      stage_merge("${out}/${name}" FALSE ${holders})
    endif()
  endforeach()
endfunction()

set(existing)
foreach(dir IN LISTS SOURCES)
  get_filename_component(dir "${dir}" ABSOLUTE)
  if(IS_DIRECTORY "${dir}")
    list(APPEND existing "${dir}")
  endif()
endforeach()
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
stage_merge("${OUT}" TRUE ${existing})
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
