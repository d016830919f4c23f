// mkdata DIR: writes the sample data directory the game runs in. On a
// directory it wrote before, it writes only what is missing or still as it
// left it, and names the files it kept.
#include <cstdio>

#include "tools/databuild/sample.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: mkdata DIR\n");
        return 2;
    }
    if (!databuild::write_sample_data(argv[1], true)) return 1;
    printf("sample data written to %s\n", argv[1]);
    return 0;
}
