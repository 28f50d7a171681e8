#include "common/host_main.h"
#include "labreport/labreport.h"

int main(int argc, char** argv) {
  static const labels::ProgramInfo kInfo = {
      "labreport", "labreport", "prints the mailing-list report with its city and zip-code summaries"};
  return labels::RunProgram(argc, argv, kInfo, labels::RunLabreport);
}
