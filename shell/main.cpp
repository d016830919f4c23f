// Program entry.
#include "shell/startup.h"

int main(int argc, char** argv) {
    game_main(argc, argv);
}
