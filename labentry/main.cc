#include "common/host_main.h"
#include "labentry/labentry.h"

int main(int argc, char** argv) {
  return labels::RunProgram(argc, argv,
                            {"labentry", "labentry LABEL-FILE RETURN-PROGRAM",
                             "adds, fetches, changes and deletes the records of one label file on the entry form", 2},
                            labels::RunLabentry);
}
