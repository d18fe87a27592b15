#pragma once

#include <windows.h>

#include <array>
#include <functional>
#include <string>
#include <utility>

#include "colour_index.h"

// The picture: a child window with a sunken edge of two lines, each `scale`
// pixels wide as every length of the layout is, whose client area is the
// picture's interior, site (x, y) at the square of `scale` pixels from
// (x * scale, y * scale). It keeps no image: when the system asks for a
// repaint it shows only the background, the system colour of inactive
// borders, until the run paints those sites again.
//
// Sites are painted at once on the window's own device context (its class
// has CS_OWNDC), kept for the window's life, one GDI call per site; the
// system clips them to the interior.
//
// A Tab stop takes the focus from the dialog keys and shows it on its edge
// alone, the inner line in the system's highlight colour: the interior is
// never repainted for it, so that no site is lost. Screen readers read it
// through the system's standard object with, as its description, what the
// picture shows in words (picture_accessible.h).
class PictureWindow {
 public:
  // Null handle() if the system could not make the window. `name` is its
  // window text, which nothing shows: what screen readers call it.
  PictureWindow(HINSTANCE instance, HWND parent, int controlId, const std::wstring& name, bool tabStop);
  ~PictureWindow();
  PictureWindow(const PictureWindow&) = delete;
  PictureWindow& operator=(const PictureWindow&) = delete;

  HWND handle() const { return window_; }
  // The edge's width follows; the caller places the window afterwards with
  // SWP_FRAMECHANGED.
  void setScale(int scale) { scale_ = scale; }
  // What a screen reader hears as the picture's description, asked each
  // time one wants it; none (the system's own answer) until set.
  void setDescription(std::function<std::string()> describe) { describe_ = std::move(describe); }

  void paint(int x, int y, ColourIndex colour) {
    if (scale_ == 1) {
      SetPixelV(context_, x, y, colours_[colour]);
    } else {
      const RECT square{x * scale_, y * scale_, (x + 1) * scale_, (y + 1) * scale_};
      FillRect(context_, &square, brushes_[colour]);
    }
  }

  // Forgets what was painted: the whole interior shows the background, at
  // once, before any later message is handled; a repaint the system still
  // owes the picture is dropped with it, so that none comes late and wipes
  // what a newer run paints.
  void blank();

 private:
  static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void paintEdge() const;

  HWND window_ = nullptr;
  HDC context_ = nullptr;
  int scale_ = 1;
  bool focused_ = false;
  std::function<std::string()> describe_;
  std::array<COLORREF, kPaletteSize> colours_{};
  std::array<HBRUSH, kPaletteSize> brushes_{};
};
