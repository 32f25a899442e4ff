#!/usr/bin/env python3
"""Whole-process wall time of a few commands, taken in turns on one core.

    bench/startup_pairs.py [--rm GLOB] [--core N] ROUNDS 'COMMAND' 'COMMAND' ...

Each round runs every command once, in a new random order, so that a machine that gets
busier or quieter during the measure slows or speeds every command alike; this process
and the commands it starts are pinned to one core (default 3). A command may begin with
NAME=VALUE words, set in its environment. --rm removes the files GLOB matches before each
run (outputs made anew each time instead of replaced). Prints each command's median and
quartiles and its median over the last command's.
"""
import glob
import os
import random
import statistics
import subprocess
import sys
import time


def main(argv):
    remove, core = None, 3
    while argv and argv[0].startswith("--"):
        if argv[0] == "--rm":
            remove, argv = argv[1], argv[2:]
        elif argv[0] == "--core":
            core, argv = int(argv[1]), argv[2:]
        else:
            sys.exit("startup_pairs: unknown option " + argv[0])
    if len(argv) < 2:
        sys.exit(__doc__)
    rounds = int(argv[0])
    commands, environments = [], []
    for text in argv[1:]:
        words, env = text.split(), dict(os.environ)
        while words and "=" in words[0] and not words[0].startswith("/"):
            name, value = words.pop(0).split("=", 1)
            env[name] = value
        commands.append(words)
        environments.append(env)
    os.sched_setaffinity(0, {core})
    null = os.open(os.devnull, os.O_WRONLY)
    actions = [(os.POSIX_SPAWN_DUP2, null, 1), (os.POSIX_SPAWN_DUP2, null, 2)]
    for words, env in zip(commands, environments):  # warm the caches
        for _ in range(3):
            subprocess.run(words, stdout=null, stderr=null, env=env)
    times = [[] for _ in commands]
    for _ in range(rounds):
        order = list(range(len(commands)))
        random.shuffle(order)
        for k in order:
            if remove:
                for f in glob.glob(remove):
                    os.unlink(f)
            start = time.perf_counter()
            pid = os.posix_spawn(commands[k][0], commands[k], environments[k], file_actions=actions)
            os.waitpid(pid, 0)
            times[k].append(time.perf_counter() - start)
    last = statistics.median(times[-1])
    for words, t in zip(commands, times):
        q = statistics.quantiles(t, n=4)
        print("%-64s median %7.2f ms (quartiles %.2f-%.2f)  x%.2f"
              % (" ".join(words)[-64:], statistics.median(t) * 1e3, q[0] * 1e3, q[2] * 1e3,
                 statistics.median(t) / last))
    print("load average", " ".join("%.2f" % x for x in os.getloadavg()))


if __name__ == "__main__":
    main(sys.argv[1:])
