#include "heap_in_use.h"

#include <malloc.h>

long long heapBytesInUse() { return static_cast<long long>(mallinfo().uordblks); }
