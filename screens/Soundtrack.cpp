// Soundtrack (placeholder: silent until the music lands).
#include "screens/Soundtrack.h"

Soundtrack::Soundtrack() {}
Soundtrack::~Soundtrack() {}
void Soundtrack::playGameMusic() {}
void Soundtrack::playMenuMusic() {}
