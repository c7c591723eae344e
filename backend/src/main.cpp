/*
 * Hands the command line to tarvane::run, whose result becomes the exit status.
 */
#include "shell/run.hpp"

int main(int argc, char** argv) { return tarvane::run(argc, argv); }
