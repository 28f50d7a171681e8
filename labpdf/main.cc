#include <unistd.h>

#include "labpdf/labpdf.h"

int main(int argc, char** argv) {
  return labels::RunLabpdf(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), STDIN_FILENO, STDOUT_FILENO);
}
