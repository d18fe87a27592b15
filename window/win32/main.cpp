// Pelmor on Windows: opens the window and runs the message loop. All work
// starts in a button's click; a run, once started, is the loop, and the
// program ends inside it (Quit, the close control, or a failure).

#include <objbase.h>
#include <windows.h>

#include "commands.h"
#include "main_window.h"
#include "random_source.h"
#include "simulation_run.h"
#include "win32_window_ops.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  // The thread's apartment, through which screen readers in other processes
  // read the picture's accessible object; without it they read the system's
  // standard object, without the picture's description.
  const HRESULT apartment = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  auto random = RandomSource::seededFromTimeOfDay();
  MainWindow window(instance);
  Win32WindowOps ops(window);
  RunDriver driver(ops, random);
  Commands commands(window, driver);
  window.setCommands(commands);
  window.picture().setDescription([&commands] { return commands.describePicture(); });
  window.showWindow();
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) Win32WindowOps::dispatch(window, message);
  if (SUCCEEDED(apartment)) CoUninitialize();
  return 0;
}
