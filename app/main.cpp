/*
 * Hands the command line to program_main, whose result becomes the exit status.
 */
#include "lifecycle/main_program.h"

int main(int argc, char** argv) { return snug::lifecycle::program_main(argc, argv); }
