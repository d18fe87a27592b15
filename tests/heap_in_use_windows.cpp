#include "heap_in_use.h"

#include <malloc.h>

// The C runtime's heap, walked block by block: the blocks in use, summed.
long long heapBytesInUse() {
  long long bytes = 0;
  _HEAPINFO entry{};
  while (_heapwalk(&entry) == _HEAPOK) {
    if (entry._useflag == _USEDENTRY) bytes += static_cast<long long>(entry._size);
  }
  return bytes;
}
