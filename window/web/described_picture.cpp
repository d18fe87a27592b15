#include "described_picture.h"

#include <string>

#include <emscripten/emscripten.h>

#include "controls.h"
#include "page_bridge.h"

namespace {

constexpr int kPicture = static_cast<int>(design::Control::PictureFrame);

}  // namespace

// The page's question: the answer goes back through the page's own call, so
// that no memory passes between the two.
extern "C" EMSCRIPTEN_KEEPALIVE void pelmor_describePicture(const Commands* commands) {
  const std::string description = commands->describePicture();
  page_setPictureDescription(kPicture, description.c_str());
}

void offerPictureDescription(const Commands& commands) { page_offerPictureDescription(kPicture, &commands); }
