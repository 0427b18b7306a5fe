// neon-volley-save: shows a save file as JSON, or writes one from JSON.
#include <iostream>
#include <string>
#include <vector>

#include "game/state/SaveTool.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return SaveTool::Run(args, std::cout, std::cerr);
}
