/*
 * Runs the simulator application on the arguments after the program name and exits with its code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "frontends/app/velt.h"

int main(int argc, char** argv) {
    VeltApp app(std::cout, std::cerr);
    return app.Run(std::vector<std::string>(argv + 1, argv + argc));
}
