#include "lib.hpp"

int main(int argc, char** argv) { return tarvane::run(argc, argv); }
