#!/usr/bin/env python3
"""The memory a sweep holds does not grow with its replications: the same
sweep of 100 points with 10 and with 1,000 replications each must peak within
a few megabytes of each other. Holding every replication's result until the
end would take about 33 MB more.

    check_sweep_memory.py WAITLINE_BATCH
"""
import resource
import subprocess
import sys

KIB_ALLOWED = 8 * 1024


def peak_kib(program, replications):
    subprocess.run([program, "--sweep", "arrival-rate=0.5:50:0.5", "--seconds", "1", "--jobs", "2",
                    "--replications", str(replications), "--format", "csv"],
                   check=True, stdout=subprocess.DEVNULL)
    # The largest peak of any child waited for so far: the runs go from the
    # smaller to the larger, so this is the larger run's when it is larger.
    return resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss


def main():
    program = sys.argv[1]
    few = peak_kib(program, 10)
    many = peak_kib(program, 1000)
    grown = many - few
    print(f"peak with 10 replications: {few} KiB, with 1,000: {many} KiB")
    if grown > KIB_ALLOWED:
        sys.exit(f"the sweep's memory grew by {grown} KiB with the replications, more than {KIB_ALLOWED} KiB")


if __name__ == "__main__":
    main()
