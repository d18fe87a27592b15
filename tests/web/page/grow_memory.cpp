// A hook of the test page only: grows the program's memory while it runs, as
// a run that needed more memory would, so that a scenario sees the page
// follow its pixels into the grown memory.

#include <emscripten/emscripten.h>

#include <cstddef>
#include <cstdlib>

// Takes |bytes| more of the heap, never given back: the block, or 0 if the
// memory could not grow.
extern "C" EMSCRIPTEN_KEEPALIVE void* pelmor_growMemory(std::size_t bytes) { return std::malloc(bytes); }
