#include "common/host_main.h"
#include "common/menu_return.h"
#include "labels/labels_menu.h"

int main(int argc, char** argv) {
  labels::MarkStartedByMenu();  // for every program the menu starts
  return labels::RunProgram(argc, argv, {"labels", "labels", "the menu of the label suite: starts its five programs", 0, true},
                            labels::RunLabels);
}
