/*
 * Hands labprint's description and job function to the shared program runner.
 */
#include "host/host_main.h"
#include "labprint/labprint.h"

int main(int argc, char** argv) {
  return labels::RunProgram(argc, argv, labels::kLabprintProgram, labels::RunLabprint);
}
