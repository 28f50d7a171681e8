#include "common/host_main.h"
#include "labnew/labnew.h"

int main(int argc, char** argv) {
  return labels::RunProgram(argc, argv, {"labnew", "labnew", "creates a new, empty label file on drive B"},
                            labels::RunLabnew);
}
