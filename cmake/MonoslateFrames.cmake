# monoslate_add_frames(TARGET <target> HEADER <header> [SOURCE <source>]
#                      [FOR <library target>]
#                      PICTURES <picture>... [OPTIONS <convert option>...])
#
# Converts the pictures with `monoslate-cli convert` at build time, and again
# whenever a picture or an option changes, and adds the result to the
# target, whose sources can then #include the header by its file name.
#
# Without SOURCE, HEADER defines the arrays (`convert --header`), so one
# source file of the target includes it. With SOURCE (frames.c, or
# frames.cpp for a C++ target), HEADER only declares them, with each size
# also as a compile-time constant (LOGO_PARTIAL_WIDTH, ...), and SOURCE,
# added to the target, defines them (`convert --declarations`): any number
# of C and C++ files include the header, and each frame is in the program
# once. FOR names the library call the frames are for (`convert --target`,
# a C one: adafruit-gfx, u8g2-xbm, gxepd2-image, lvgl9, ...; run
# `monoslate-cli targets`), which sets their layout and names their arrays
# and sizes (LOGO_WIDTH, ...). Put a target's pictures into one call. Relative HEADER and SOURCE are
# in the current binary folder, relative PICTURES in the current source
# folder. Call it in the folder that defines the target. It works the same in
# a cross build: monoslate-cli runs on the build machine.
#
#   find_package(Monoslate REQUIRED)
#   add_executable(fw main.c display.c)
#   monoslate_add_frames(TARGET fw HEADER frames.h SOURCE frames.c
#                        PICTURES art/logo.png art/photo.jpg
#                        OPTIONS --const --dither floyd-steinberg)
function(monoslate_add_frames)
  cmake_parse_arguments(PARSE_ARGV 0 ARG "" "TARGET;HEADER;SOURCE;FOR" "PICTURES;OPTIONS")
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
  if(ARG_SOURCE)
    cmake_path(ABSOLUTE_PATH ARG_SOURCE BASE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}" OUTPUT_VARIABLE source)
    set(outputs "${header}" "${source}")
    set(mode --declarations "${header}" -o "${source}")
  else()
    set(source "")
    set(outputs "${header}")
    set(mode --header -o "${header}")
  endif()
  # The options and the list of pictures as a file that changes only when
  # they do: the outputs depend on it, so new options, or a picture added,
  # removed or moved in the list, convert again under every generator.
  set(options ${ARG_OPTIONS})
  if(ARG_FOR)
    list(PREPEND options --target "${ARG_FOR}")
  endif()
  file(CONFIGURE OUTPUT "${header}.options" CONTENT "${options}\n${source}\n${pictures}\n" @ONLY)
  cmake_path(GET header PARENT_PATH folder)
  cmake_path(GET header FILENAME name)
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND Monoslate::monoslate-cli convert ${options} ${mode} -- ${pictures}
    DEPENDS ${pictures} "${header}.options" Monoslate::monoslate-cli
    COMMENT "Converting pictures into ${name}"
    VERBATIM)
  target_sources(${ARG_TARGET} PRIVATE ${outputs})
  target_include_directories(${ARG_TARGET} PRIVATE "${folder}")
endfunction()
