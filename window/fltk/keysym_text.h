#pragma once

#include <X11/X.h>

#include <string>

// The text a key types, in UTF-8, from the keysym the key gave: the
// character of a Latin-1 keysym or of a Unicode one (0x1000000 plus the code
// point), "" for a key that types no printable character (Tab, Return, a
// function key) and for the older keysym sets beyond Latin-1. Never bytes
// that are not UTF-8: the bus refuses them, and ends the program that sends
// them.
std::string keysymText(KeySym keysym);
