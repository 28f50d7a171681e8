// All five fakes together, on a fresh temporary folder.
#pragma once

#include "common/platform.h"
#include "common/testing/fakes.h"
#include "common/testing/faulty_drives.h"

namespace labels::testing {

struct TestPlatform {
  TempDir dir;
  FakeConsole console;
  FakeClock clock;
  FaultyDrives drives{dir.path()};
  FakePrinter printer;
  FakeLauncher launcher;
  Platform platform{console, clock, drives, printer, launcher};
};

}  // namespace labels::testing
