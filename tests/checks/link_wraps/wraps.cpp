// Wraps written the ways the ports write them, for the test of the link wraps check
// (cmake/LinkWraps.cmake): three defined, and names of wraps that are not definitions.
#include <cstdio>

// The layouts are the test's: clang-format would join a brace to its line.
// clang-format off

extern "C" {

void __real_play(int volume);
// A declaration is no wrap.
void __wrap_declared_only(int volume);
// __wrap_in_comment(int volume) { } is not code.

void __wrap_play(int volume) {
    __real_play(volume);
}

// A function pointer among the parameters, and the body on a line of its own.
bool __wrap_start(int version, int (*atexitPointer)(void (*)(void)))
{
    return version > 0 && atexitPointer != nullptr;
}

const char* wrapInString() {
    return "__wrap_in_string(void) {";
}

void __wrap_title(const char*) noexcept {}

} // extern "C"
