# Ports' lists for the test of the link wraps check (cmake/LinkWraps.cmake), read as a port's
# CMake file is read by hand; expected.txt holds what the check must say of them.

# Every wrap of the file, each with its flag: nothing to say.
frontline_link_wraps(frontline PORT agrees SOURCES tests/checks/link_wraps/wraps.cpp
  WRAPS play start title)
# Misses a flag: __wrap_start would never be called.
frontline_link_wraps(frontline PORT misses_flag SOURCES tests/checks/link_wraps/wraps.cpp
  WRAPS play title)
# Names functions that nobody defines: one only declared, one in a comment, one in a string.
frontline_link_wraps(frontline PORT names_undefined SOURCES tests/checks/link_wraps/wraps.cpp
  WRAPS play start title declared_only in_comment in_string)
# A source that is not there reads as no wraps at all, and says so.
frontline_link_wraps(frontline PORT reads_nothing SOURCES tests/checks/link_wraps/missing.cpp
  WRAPS play)
