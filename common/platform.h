// The five ports a program's entry function works through. Real objects are made only in
// main(); tests hand in fakes.
#pragma once

#include "common/clock.h"
#include "common/console.h"
#include "common/drives.h"
#include "common/launcher.h"
#include "common/printer.h"

namespace labels {

struct Platform {
  Console& console;
  Clock& clock;
  Drives& drives;
  Printer& printer;
  Launcher& launcher;
};

}  // namespace labels
