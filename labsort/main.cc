#include "common/host_main.h"
#include "labsort/labsort.h"

int main(int argc, char** argv) {
  return labels::RunProgram(argc, argv, {"labsort", "labsort", "sorts a label file by zip code into SRTLAB.KEY"},
                            labels::RunLabsort);
}
