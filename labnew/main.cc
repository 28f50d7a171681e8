/*
 * Hands the command line, labnew's description and RunLabnew to RunProgram.
 */
#include "host/host_main.h"
#include "labnew/labnew.h"

int main(int argc, char** argv) { return labels::RunProgram(argc, argv, labels::kLabnewProgram, labels::RunLabnew); }
