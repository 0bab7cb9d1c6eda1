# monoslate_add_frames(TARGET <target> HEADER <header>
#                      PICTURES <picture>... [OPTIONS <convert option>...])
#
# Converts the pictures with `monoslate-cli convert --header` into one header
# at build time, and again whenever a picture or an option changes, and adds
# it to the target, whose sources can then #include it by its file name. The
# header defines the arrays, so one source file includes it (firmware that
# needs a picture elsewhere declares it extern there), and the pictures of
# one target go into one call, since a header of a single picture names its
# partial sizes Image_4_Partial_*, as monoslate-cli always has. A
# relative HEADER is in the current binary folder, relative PICTURES in the
# current source folder. Call it in the folder that defines the target.
#
#   find_package(Monoslate REQUIRED)
#   add_executable(fw main.c)
#   monoslate_add_frames(TARGET fw HEADER frames.h
#                        PICTURES art/logo.png art/photo.jpg
#                        OPTIONS --const --dither floyd-steinberg)
function(monoslate_add_frames)
  cmake_parse_arguments(PARSE_ARGV 0 ARG "" "TARGET;HEADER" "PICTURES;OPTIONS")
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "monoslate_add_frames: unknown arguments: ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT TARGET "${ARG_TARGET}")
    message(FATAL_ERROR "monoslate_add_frames: TARGET '${ARG_TARGET}' is not a target")
  endif()
  if(NOT ARG_HEADER OR NOT ARG_PICTURES)
    message(FATAL_ERROR "monoslate_add_frames: HEADER and PICTURES are required")
  endif()
  cmake_path(ABSOLUTE_PATH ARG_HEADER BASE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}" OUTPUT_VARIABLE header)
  set(pictures "")
  foreach(picture IN LISTS ARG_PICTURES)
    cmake_path(ABSOLUTE_PATH picture BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" OUTPUT_VARIABLE picture)
    list(APPEND pictures "${picture}")
  endforeach()
  # The options and the list of pictures as a file that changes only when
  # they do: the header depends on it, so new options, or a picture added,
  # removed or moved in the list, convert again under every generator.
  file(CONFIGURE OUTPUT "${header}.options" CONTENT "${ARG_OPTIONS}\n${pictures}\n" @ONLY)
  cmake_path(GET header PARENT_PATH folder)
  cmake_path(GET header FILENAME name)
  add_custom_command(
    OUTPUT "${header}"
    COMMAND Monoslate::monoslate-cli convert --header ${ARG_OPTIONS} -o "${header}" ${pictures}
    DEPENDS ${pictures} "${header}.options" Monoslate::monoslate-cli
    COMMENT "Converting pictures into ${name}"
    VERBATIM)
  target_sources(${ARG_TARGET} PRIVATE "${header}")
  target_include_directories(${ARG_TARGET} PRIVATE "${folder}")
endfunction()
