/*
 * Hands the command line to RunLabentry by way of RunProgram.
 */
#include "host/host_main.h"
#include "labentry/labentry.h"

int main(int argc, char** argv) {
  return labels::RunProgram(argc, argv, labels::kLabentryProgram, labels::RunLabentry);
}
