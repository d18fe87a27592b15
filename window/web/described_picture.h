#pragma once

#include "commands.h"

// The picture's description for the page's assistive technology: offered
// once, then counted by the commands each time the page asks for it
// (page_bridge.h), which is only when the picture takes the focus or a key
// it ignores is pressed on it; never during a step of a run.
void offerPictureDescription(const Commands& commands);
