#pragma once

#include "x_driver.h"

// Where the program's controls stand in its client area, in pixels, and the
// colours it paints: what a person looking at the window would go by.
namespace pelmor {

struct Box {
  int x, y, width, height;
  int centreX() const { return x + width / 2; }
  int centreY() const { return y + height / 2; }
};

inline constexpr int kWindowWidth = 667;
inline constexpr int kWindowHeight = 564;
inline constexpr Box kPicture{48, 16, 401, 401};
inline constexpr Box kPictureInterior{50, 18, 397, 397};  // inside the sunken frame
// The picture's row 0 and column 0: the loop never picks a site there, so
// only a run's fill paints them.
inline constexpr Box kRow0{kPictureInterior.x, kPictureInterior.y, kPictureInterior.width, 1};
inline constexpr Box kColumn0{kPictureInterior.x, kPictureInterior.y, 1, kPictureInterior.height};
inline constexpr Box kRun{528, 160, 89, 33};
inline constexpr Box kRestart{528, 216, 89, 33};
inline constexpr Box kQuit{528, 264, 89, 33};
inline constexpr Box kText1{576, 48, 33, 25};
inline constexpr Box kText2{576, 88, 33, 25};

inline constexpr xdriver::Rgb kBackground{212, 208, 200};

inline const xdriver::Rgb kPalette[16] = {{0, 0, 0},       {0, 0, 128},   {0, 128, 0},   {0, 128, 128},
                                          {128, 0, 0},     {128, 0, 128}, {128, 128, 0}, {192, 192, 192},
                                          {128, 128, 128}, {0, 0, 255},   {0, 255, 0},   {0, 255, 255},
                                          {255, 0, 0},     {255, 0, 255}, {255, 255, 0}, {255, 255, 255}};

inline bool isPaletteColour(const xdriver::Rgb& colour) {
  for (const auto& entry : kPalette)
    if (entry == colour) return true;
  return false;
}

}  // namespace pelmor
