#!/usr/bin/env python3
"""Runs every GoogleTest program of the build once, whole, in one process with
--gtest_shuffle: tests that pass alone but depend on the order or on state left by
another test fail here. Takes the programs, their environment and working folders
from ctest, so it runs them as ctest does. Usage: run_shuffled.py BUILD_DIR [JOBS]"""
import concurrent.futures
import json
import os
import random
import subprocess
import sys


def programs(build_dir):
    out = subprocess.run(["ctest", "--show-only=json-v1"], cwd=build_dir, check=True,
                         capture_output=True, text=True).stdout
    seen = {}
    for test in json.loads(out).get("tests", []):
        cmd = test.get("command") or []
        if len(cmd) < 2 or not any(a.startswith("--gtest_filter=") for a in cmd[1:]):
            continue
        env, cwd = {}, build_dir
        for prop in test.get("properties", []):
            if prop["name"] == "ENVIRONMENT":
                for item in prop["value"]:
                    key, _, value = item.partition("=")
                    env[key] = value
            elif prop["name"] == "WORKING_DIRECTORY":
                cwd = prop["value"]
        seen.setdefault(cmd[0], (env, cwd))
    return seen


def run(program, env, cwd, seed):
    full_env = dict(os.environ)
    full_env.update(env)
    result = subprocess.run([program, "--gtest_shuffle", f"--gtest_random_seed={seed}",
                             "--gtest_brief=1"], cwd=cwd,
                            env=full_env, capture_output=True, text=True)
    return program, result.returncode, result.stdout + result.stderr


def main(argv):
    build_dir = argv[1]
    jobs = int(argv[2]) if len(argv) > 2 else os.cpu_count()
    # KD_SHUFFLE_SEED repeats an order that failed.
    seed = int(os.environ.get("KD_SHUFFLE_SEED", random.randint(1, 99999)))
    found = programs(build_dir)
    failed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for program, code, output in pool.map(lambda p: run(p, *found[p], seed), sorted(found)):
            name = os.path.basename(program)
            if code != 0:
                failed += 1
                print(f"FAILED {name} (shuffled, KD_SHUFFLE_SEED={seed})\n{output}")
            else:
                print(f"ok     {name}")
    # Worded apart from ctest's summary, which stays the count of record.
    print(f"shuffled order (KD_SHUFFLE_SEED={seed}): {len(found) - failed} of {len(found)} "
          f"test programs passed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
