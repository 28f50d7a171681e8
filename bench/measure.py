#!/usr/bin/env python3
"""measure.py RUNS COMMAND: runs a shell command RUNS times; prints the median wall time in ms
and the largest peak RSS in KiB of any of its processes (GNU time, which counts a process and
the children it waited for), separated by a blank."""
import os
import statistics
import subprocess
import sys
import tempfile
import time

runs = int(sys.argv[1])
command = sys.argv[2]
times, peaks = [], []
with tempfile.TemporaryDirectory() as folder:
    report = os.path.join(folder, "peak")
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report, "/bin/sh", "-c", command], check=True)
        times.append((time.perf_counter() - start) * 1000)
        with open(report) as peak:
            peaks.append(int(peak.read().split()[-1]))
print(f"{statistics.median(times):.1f} {max(peaks)}")
