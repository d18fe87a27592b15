#pragma once

// The size of the program's text at scale 1, in pixels: the toolkit's usual
// size (FL_NORMAL_SIZE, which the toolkit lets a program change), kept here
// so that the window and the failure message agree.
constexpr int kFontSize = 14;
