#include "host/host_main.h"
#include "host/menu_return.h"
#include "host/settings_file.h"
#include "labels/host_menu_host.h"
#include "labels/host_print_jobs.h"
#include "labels/labels_menu.h"

int main(int argc, char** argv) {
  labels::MarkStartedByMenu();  // for every program the menu starts
  // A settings file that cannot be read is shown on the menu, which starts all the same.
  labels::ReadSettingsOrEnvironmentOnly();
  return labels::RunProgram(argc, argv, labels::kLabelsProgram,
                            [](labels::Platform& platform, const std::vector<std::string>& args) {
                              labels::HostPrintJobs jobs;
                              labels::HostMenuHost host;
                              return labels::RunLabels(platform, jobs, host, args);
                            });
}
