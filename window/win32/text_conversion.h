#pragma once

#include <string>

// Windows speaks UTF-16; the program's own text is UTF-8. Invalid sequences
// become U+FFFD either way.
std::string toUtf8(const std::wstring& text);
std::wstring toUtf16(const std::string& text);
