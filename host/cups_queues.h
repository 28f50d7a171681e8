// The CUPS queues a cups:QUEUE printer can name, as lpstat -e lists them (Debian's
// cups-client), one name a line, in lpstat's order; empty when lpstat is missing, fails or
// no server answers. The default queue, as lpstat -d names it, or empty when there is none.
#pragma once

#include <string>
#include <vector>

namespace labels {

std::vector<std::string> CupsQueueNames();
std::string CupsDefaultQueue();

}  // namespace labels
