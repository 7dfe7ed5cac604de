// Snapline: tap to shoot the web, tap again to yank.
#include "app/App.h"
#include "app/Options.h"

int main(int argc, char** argv) {
    snap::Options options;
    if (auto code = snap::parseOptions(argc, argv, options)) return *code;
    return snap::runGame(options);
}
