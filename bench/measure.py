#!/usr/bin/env python3
"""measure.py RUNS COMMAND...: runs a shell command RUNS times; prints the median wall time in
ms and the largest peak RSS in KiB of any process it ran (the shell's waited-for children
included), separated by a blank."""
import resource
import statistics
import subprocess
import sys
import time

runs = int(sys.argv[1])
command = sys.argv[2]
times = []
for _ in range(runs):
    start = time.perf_counter()
    subprocess.run(["/bin/sh", "-c", command], check=True)
    times.append((time.perf_counter() - start) * 1000)
peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
print(f"{statistics.median(times):.1f} {peak}")
