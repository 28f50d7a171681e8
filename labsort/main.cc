/*
 * Hands labsort's program information and its run function to RunProgram.
 */
#include "host/host_main.h"
#include "labsort/labsort.h"

int main(int argc, char** argv) { return labels::RunProgram(argc, argv, labels::kLabsortProgram, labels::RunLabsort); }
