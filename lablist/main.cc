#include "host/host_drives.h"
#include "lablist/host_outside.h"
#include "lablist/lablist.h"

// The arguments after the program's name go to RunLablist, whose result is the exit status.
int main(int argc, char** argv) {
  labels::HostDrives drives;
  labels::HostOutside outside;
  return labels::RunLablist(drives, outside, std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
}
