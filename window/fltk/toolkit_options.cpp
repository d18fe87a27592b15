#include "toolkit_options.h"

#include <FL/Fl.H>

namespace {

// The toolkit's defaults, which are what its preference files hold unless a
// user changed them with another program.
bool chosenValue(Fl::Fl_Option option) {
  switch (option) {
    case Fl::OPTION_ARROW_FOCUS:
      return false;  // the arrow keys move within a field, never out of it
    // The keyboard's user sees which control has the focus.
    case Fl::OPTION_VISIBLE_FOCUS:
    case Fl::OPTION_DND_TEXT:
    case Fl::OPTION_SHOW_TOOLTIPS:
    case Fl::OPTION_FNFC_USES_GTK:
      return true;
    case Fl::OPTION_LAST:
      break;
  }
  return false;
}

// The toolkit keeps the options, and whether it has read them, in private
// members, and its setter reads the files first. An explicit instantiation
// may name private members (the usual access checks do not apply to it):
// these two functions hand out their addresses.
using OptionTable = unsigned char (*)[Fl::OPTION_LAST];
struct OptionTableTag {
  friend OptionTable optionTable(OptionTableTag);
};
struct OptionsReadTag {
  friend unsigned char* optionsRead(OptionsReadTag);
};
template <OptionTable table, unsigned char* read>
struct OptionStorage {
  friend OptionTable optionTable(OptionTableTag) { return table; }
  friend unsigned char* optionsRead(OptionsReadTag) { return read; }
};
template struct OptionStorage<&Fl::options_, &Fl::options_read_>;

}  // namespace

void fixToolkitOptions() {
  unsigned char* const table = *optionTable(OptionTableTag{});
  for (int option = 0; option < Fl::OPTION_LAST; ++option)
    table[option] = chosenValue(static_cast<Fl::Fl_Option>(option)) ? 1 : 0;
  *optionsRead(OptionsReadTag{}) = 1;
}
