// Writes the default data file that ships beside the program.
#include <cstdio>
#include <string>

#include "core/data_file.h"
#include "tools/support/default_image.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-default-image OUT.dat\n");
        return 64;
    }
    const radiocps::MemoryImage image = radiocps::BuildDefaultImage();
    if (auto error = radiocps::SaveImageFile(image, argv[1])) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error->c_str());
        return 1;
    }
    return 0;
}
