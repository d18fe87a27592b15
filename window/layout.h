#pragma once

// The main window's layout, written in twips as designed. A twip is 1/1440
// inch, 15 twips to the pixel at 96 dots per inch; on a denser screen every
// length is multiplied by the window's whole-number scale (display_scale.h),
// so the window keeps its size on the desk and stays pixel-exact.
namespace layout {

inline constexpr int kTwipsPerPixel = 15;

// A length in twips, in pixels at the given scale (1 at 96 dots per inch).
constexpr int pixels(int twips, int scale = 1) { return twips / kTwipsPerPixel * scale; }

struct Rect {
  int left, top, width, height;  // twips
  constexpr int x(int scale = 1) const { return pixels(left, scale); }
  constexpr int y(int scale = 1) const { return pixels(top, scale); }
  constexpr int w(int scale = 1) const { return pixels(width, scale); }
  constexpr int h(int scale = 1) const { return pixels(height, scale); }
};

inline constexpr int kClientWidth = 10005;
inline constexpr int kClientHeight = 8460;

// The table keeps its columns.
// clang-format off
//                                    left  top   width height
inline constexpr Rect kPictureFrame{  720,  240, 6015, 6015};
inline constexpr Rect kCmdDraw{      7920, 2400, 1335,  495};
inline constexpr Rect kText1{        8640,  720,  495,  375};
inline constexpr Rect kText2{        8640, 1320,  495,  375};
inline constexpr Rect kLabel1{       7200,  720, 1095,  495};
inline constexpr Rect kLabel2{       7200, 1320, 1095,  375};
inline constexpr Rect kCmdQuit{      7920, 3960, 1335,  495};
inline constexpr Rect kCmdRestart{   7920, 3240, 1335,  495};
// clang-format on

// The designed twips fall on whole pixels.
static_assert(kClientWidth % kTwipsPerPixel == 0 && kClientHeight % kTwipsPerPixel == 0);
static_assert(pixels(kClientWidth) == 667 && pixels(kClientHeight) == 564);
static_assert(kPictureFrame.x() == 48 && kPictureFrame.y() == 16 && kPictureFrame.w() == 401 &&
              kPictureFrame.h() == 401);
static_assert(kText1.x() == 576 && kText1.w() == 33 && kText1.h() == 25 && kLabel1.x() == 480);
static_assert(kCmdDraw.x() == 528 && kCmdDraw.w() == 89 && kCmdDraw.h() == 33);
static_assert(kCmdDraw.y() == 160 && kCmdRestart.y() == 216 && kCmdQuit.y() == 264);
static_assert(kLabel1.y() == kText1.y() && kLabel2.y() == kText2.y(), "labels stand level with fields");
static_assert(pixels(kClientWidth, 2) == 1334 && pixels(kClientHeight, 2) == 1128);

}  // namespace layout
