// The five ports a program's entry function works through. Real objects are made only in
// main(); tests hand in fakes.
#pragma once

#include "core/clock.h"
#include "core/console.h"
#include "core/drives.h"
#include "core/launcher.h"
#include "core/printer.h"

namespace labels {

struct Platform {
  Console& console;
  Clock& clock;
  Drives& drives;
  Printer& printer;
  Launcher& launcher;
};

}  // namespace labels
