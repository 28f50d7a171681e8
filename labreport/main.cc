/*
 * Hands the command line and RunLabreport to RunProgram, whose result becomes the exit code.
 */
#include "host/host_main.h"
#include "labreport/labreport.h"

int main(int argc, char** argv) {
  return labels::RunProgram(argc, argv, labels::kLabreportProgram, labels::RunLabreport);
}
