#pragma once

#include <cstdint>

class Commands;

// The page's side of the web front end, written in JavaScript
// (page_bridge.js): creating and changing the window's elements, the queue
// of input, and the three places where the program hands control to the
// browser (a yield in the loop, waiting for input, the failure message). All
// lengths are device pixels; the page turns them into CSS pixels.
extern "C" {

// Input as the page queues it: a click on a control (its design::Control
// number), the window's close control, Tab and Shift+Tab in the window.
inline constexpr int kInputClose = 100;
inline constexpr int kInputTab = 200;
inline constexpr int kInputShiftTab = 201;
inline constexpr int kNoInput = -1;

double page_devicePixelRatio();
// The window panel: its caption and its client area's size.
void page_createWindow(const char* caption, int width, int height, int scale);
// One control, appended in tab order, with the design's name as element id.
void page_createControl(int control, int kind, const char* name, const char* caption, int x, int y, int width,
                        int height, int enabled);
// Names a field, for assistive technology, by the text of a label.
void page_nameField(int field, int label);
// Names the picture, for assistive technology, which shows it as an image.
void page_namePicture(int picture, const char* name);
// The picture's description, for assistive technology: the page asks the
// program for it (pelmor_describePicture, with |commands|) when the picture
// takes the focus and when a key it ignores is pressed on it; the program
// answers with page_setPictureDescription.
void page_offerPictureDescription(int picture, const Commands* commands);
void page_setPictureDescription(int picture, const char* description);
// The picture's RGBA pixels in the program's memory, shown by the page in
// the frames where *changed is 1 (it sets it back to 0), and never once the
// program has ended.
void page_setPicture(const std::uint8_t* pixels, int side, const std::uint32_t* changed);

void page_setEnabled(int control, int enabled);
int page_isEnabled(int control);
int page_focusedControl();  // -1 when no control of the window has the focus
void page_focus(int control);
// The text of a field, as UTF-8 in memory the caller frees.
char* page_fieldText(int control);
void page_clearField(int control);
// Centres the window in the page's visible area, scaled down to fit where
// that is smaller; the page does so again on every resize.
void page_centreWindow();

int page_takeInput();  // kNoInput when the queue is empty

// Each returns to the program only once the browser has run: after a turn of
// its event loop; once input is queued; once the message is dismissed.
void page_yield();
void page_waitForInput();
void page_showFailure(const char* title, const char* message);
}
