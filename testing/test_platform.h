// All five fakes together, on a fresh temporary folder.
#pragma once

#include "core/ports/platform.h"
#include "testing/fakes.h"
#include "testing/faulty_drives.h"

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
