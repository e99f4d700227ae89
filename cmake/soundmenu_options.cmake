# One place that applies the project's build options to a target.
function(soundmenu_set_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -ffunction-sections -fdata-sections)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # GCC 12 at -O3 reports std::string's own copies as overlapping
    # (a false -Wrestrict); it stays a warning there, not an error.
    target_compile_options(${target} PRIVATE -Wno-error=restrict)
  endif()
  if(SOUNDMENU_SANITIZERS)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  if(SOUNDMENU_FUZZ)
    # Coverage for libFuzzer and the sanitizers in every library a target
    # links, not only in the target itself.
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# A library made of every .cpp file in the calling folder matching GLOBS.
function(soundmenu_library name)
  cmake_parse_arguments(ARG "" "" "GLOBS;EXCLUDE;LINKS" ${ARGN})
  set(sources)
  foreach(g IN LISTS ARG_GLOBS)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${g})
    list(APPEND sources ${found})
  endforeach()
  foreach(e IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${e}")
  endforeach()
  if(NOT sources)
    # A folder whose units have not landed yet still makes a library.
    set(empty ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${empty} "")
    set(sources ${empty})
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  soundmenu_set_options(${name})
endfunction()
