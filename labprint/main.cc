#include "common/host_main.h"
#include "labprint/labprint.h"

int main(int argc, char** argv) {
  return labels::RunProgram(argc, argv, {"labprint", "labprint", "prints address labels two across, in record or zip order"},
                            labels::RunLabprint);
}
