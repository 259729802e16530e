// curbside-web: the game's web server and its operator commands (see web/CommandLine.h).

#include <iostream>

#include "web/CommandLine.h"

int main(int argc, char** argv) {
    return web::CommandLine::Run(argc, argv, std::cout, std::cerr);
}
