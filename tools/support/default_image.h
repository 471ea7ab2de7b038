#pragma once
// The content of the default data file "Default_144430.dat".

#include "core/memory_image.h"

namespace radiocps {

MemoryImage BuildDefaultImage();

}  // namespace radiocps
