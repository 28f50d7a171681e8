// The menu's key wait: while no key is there, the time on the banner line is kept current.
#pragma once

#include "core/ports/clock.h"
#include "core/ports/console.h"

namespace labels {

Key WaitMenuKey(Console& console, Clock& clock);

}  // namespace labels
