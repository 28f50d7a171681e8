// The five ports a program's entry function works through. Real objects are made only in
// main(); tests hand in fakes.
#pragma once

#include "core/ports/clock.h"
#include "core/ports/console.h"
#include "core/ports/drives.h"
#include "core/ports/launcher.h"
#include "core/ports/printer.h"

namespace labels {

struct Platform {
  Console& console;
  Clock& clock;
  Drives& drives;
  Printer& printer;
  Launcher& launcher;
};

}  // namespace labels
