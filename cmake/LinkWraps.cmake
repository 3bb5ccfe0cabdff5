# A port's link-time wraps, written once: the port's platform sources and the calls they take
# over. With -Wl,--wrap=X the linker sends the game's calls of X to our __wrap_X, which reaches
# the library's own as __real_X. The flag and the function only work as a pair, and neither
# says so when the other is missing: a __wrap_X without its flag is linked and never called; a
# flag without its __wrap_X fails the link with an undefined __wrap_X, or wraps nothing at all
# while the game does not call X. So the flags are made from the port's one list, and every
# build of the port checks the list against the functions its sources define, stopping before
# the game's link with the function and the port named.
#
#   frontline_link_wraps(<target> PORT <port> SOURCES <file>... WRAPS <function>...)
#
# adds SOURCES (paths from the repository's root) to the target, gives its link a
# -Wl,--wrap=<function> for each of WRAPS, and adds the check. Write the call with plain words:
# the same check reads it by hand from the port's CMake file, which is how the desktop's tests
# check the browser's and Windows' lists without their compilers,
#
#   cmake -DPORT_FILE=web/web.cmake -P cmake/LinkWraps.cmake
#
# (PORT_FILE from the repository's root, or absolute; every frontline_link_wraps call in it is
# checked). The check needs only CMake, since a packager's build of the game has no Python.
#
# A wrap is a definition `__wrap_X(...) {`, read from the sources with comments, strings and
# character literals left out; `__wrap_X(...);` only declares one.

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  cmake_minimum_required(VERSION 3.20)
endif()

# The problems of one port's list, one line each, added to the caller's `problems`.
function(frontline_link_wrap_problems port root sources wraps)
  set(found)
  set(lines)
  set(names)
  if(NOT sources)
    list(APPEND lines "${port} port: no sources given to frontline_link_wraps")
  endif()
  foreach(source IN LISTS sources)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${root}" NORMALIZE OUTPUT_VARIABLE path)
    cmake_path(RELATIVE_PATH path BASE_DIRECTORY "${root}" OUTPUT_VARIABLE name)
    list(APPEND names "${name}")
    if(NOT EXISTS "${path}" OR IS_DIRECTORY "${path}")
      list(APPEND lines "${port} port: ${name} is not there to be read")
      continue()
    endif()
    file(READ "${path}" code)
    # Comments, strings and character literals hold no code.
    string(REGEX REPLACE
      "//[^\n]*|/\\*([^*]|\\*+[^*/])*\\*+/|\"([^\"\\\\\n]|\\\\.)*\"|'([^'\\\\\n]|\\\\.)*'"
      " " code "${code}")
    # Each bracketed list, innermost first, becomes one mark, so that a wrap's parameters (a
    # function pointer's among them) read as one: `__wrap_X @ {` defines it.
    while(code MATCHES "\\([^()]*\\)")
      string(REGEX REPLACE "\\([^()]*\\)" "@" code "${code}")
    endwhile()
    set(blank "[ \t\r\n]*")
    string(REGEX MATCHALL "(^|[^A-Za-z0-9_])__wrap_[A-Za-z0-9_]+${blank}@${blank}(noexcept${blank}@?${blank})?{"
      definitions "${code}")
    foreach(definition IN LISTS definitions)
      string(REGEX MATCH "__wrap_[A-Za-z0-9_]+" function "${definition}")
      string(SUBSTRING "${function}" 7 -1 wrapped)
      list(APPEND found "${wrapped}")
      if(NOT wrapped IN_LIST wraps)
        list(APPEND lines "${port} port: ${function} in ${name} has no -Wl,--wrap=${wrapped} \
in the port's link: it would never be called")
      endif()
    endforeach()
  endforeach()
  list(JOIN names ", " read)
  foreach(wrapped IN LISTS wraps)
    if(NOT wrapped IN_LIST found)
      list(APPEND lines "${port} port: -Wl,--wrap=${wrapped} has no __wrap_${wrapped} in the \
port's sources (${read}): the link would fail or wrap nothing")
    endif()
  endforeach()
  set(problems ${problems} ${lines} PARENT_SCOPE)
endfunction()

function(frontline_link_wraps target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "PORT" "SOURCES;WRAPS")
  if(arg_UNPARSED_ARGUMENTS OR NOT arg_PORT)
    message(FATAL_ERROR "frontline_link_wraps(${target} PORT <port> SOURCES <file>... \
WRAPS <function>...), not: ${ARGN}")
  endif()
  if(CMAKE_SCRIPT_MODE_FILE)
    # Read by hand from a port's CMake file (below): check only.
    frontline_link_wrap_problems("${arg_PORT}" "${FRONTLINE_WRAPS_ROOT}" "${arg_SOURCES}" "${arg_WRAPS}")
    set(problems ${problems} PARENT_SCOPE)
    set(ports_checked ${ports_checked} ${arg_PORT} PARENT_SCOPE)
    return()
  endif()

  set(sources)
  foreach(source IN LISTS arg_SOURCES)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${CMAKE_SOURCE_DIR}" NORMALIZE
               OUTPUT_VARIABLE path)
    list(APPEND sources "${path}")
  endforeach()
  list(TRANSFORM arg_WRAPS PREPEND "-Wl,--wrap=" OUTPUT_VARIABLE flags)
  target_sources(${target} PRIVATE ${sources})
  target_link_options(${target} PRIVATE ${flags})

  # The build checks the call as written out here, in the same words as by hand. The file is
  # rewritten only when the list changes, so the check runs again when it or a source does.
  set(out "${CMAKE_BINARY_DIR}/generated")
  list(JOIN sources "]==] [==[" quoted_sources)
  list(JOIN arg_WRAPS " " wrap_words)
  file(CONFIGURE OUTPUT "${out}/link-wraps-${arg_PORT}.cmake" CONTENT
    "frontline_link_wraps(${target} PORT ${arg_PORT} SOURCES [==[${quoted_sources}]==] WRAPS ${wrap_words})\n" @ONLY)
  add_custom_command(OUTPUT "${out}/link-wraps-${arg_PORT}.checked"
    COMMAND ${CMAKE_COMMAND} "-DPORT_FILE=${out}/link-wraps-${arg_PORT}.cmake"
            "-DSTAMP=${out}/link-wraps-${arg_PORT}.checked" -P "${CMAKE_SOURCE_DIR}/cmake/LinkWraps.cmake"
    DEPENDS "${out}/link-wraps-${arg_PORT}.cmake" ${sources} "${CMAKE_SOURCE_DIR}/cmake/LinkWraps.cmake"
    VERBATIM)
  add_custom_target(${target}_wraps_check DEPENDS "${out}/link-wraps-${arg_PORT}.checked")
  add_dependencies(${target} ${target}_wraps_check)
endfunction()

# Run as a script: checks every frontline_link_wraps call of PORT_FILE, and writes STAMP, if
# given, when all agree.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH FRONTLINE_WRAPS_ROOT)
  if(NOT PORT_FILE)
    message(FATAL_ERROR "usage: cmake -DPORT_FILE=<port's CMake file> [-DSTAMP=<file>] -P cmake/LinkWraps.cmake")
  endif()
  cmake_path(ABSOLUTE_PATH PORT_FILE BASE_DIRECTORY "${FRONTLINE_WRAPS_ROOT}" OUTPUT_VARIABLE port_file)
  if(NOT EXISTS "${port_file}")
    message(FATAL_ERROR "${PORT_FILE} is not there to be read")
  endif()
  file(READ "${port_file}" text)
  # Comments left out, so that one that names the function is not taken for a call.
  string(REGEX REPLACE "(^|[ \t\n])#[^\n]*" "\\1" text "${text}")
  string(REGEX MATCHALL "(^|[^A-Za-z0-9_])frontline_link_wraps[ \t]*\\([^)]*\\)" calls "${text}")
  set(problems)
  set(ports_checked)
  foreach(call IN LISTS calls)
    string(REGEX REPLACE "^[^f]" "" call "${call}")
    cmake_language(EVAL CODE "${call}")
  endforeach()
  if(NOT ports_checked)
    message(FATAL_ERROR "${PORT_FILE} calls no frontline_link_wraps: no port's wraps were checked")
  endif()
  if(problems)
    foreach(line IN LISTS problems)
      message(NOTICE "${line}")
    endforeach()
    message(FATAL_ERROR "a port's link wraps disagree with its sources: each line above names \
the function and the port (${PORT_FILE}, checked by cmake/LinkWraps.cmake)")
  endif()
  if(STAMP)
    file(WRITE "${STAMP}" "the link's wraps agree with the port's sources\n")
  endif()
endif()
