/*
 * Ignores SIGXFSZ for the whole process; the setting also survives an execv.
 */
#include "host/file_size_limit.h"

#include <csignal>

namespace labels {

void TakeFileSizeLimitAsFailure() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace labels
