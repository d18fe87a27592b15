#pragma once

// The program cannot start (the system would not make its window): says so
// on standard error and in a message of the system's, then ends the program
// with status 1.
[[noreturn]] void failToStart(const char* what);
