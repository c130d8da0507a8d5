#!/usr/bin/env python3
"""Every test of a build has a time limit of its own (its TIMEOUT property), so that a hang fails within it wherever
the suite is run, a plain ctest too. A test added without one fails here, named.

    check_time_limits.py CTEST BUILD_DIR
"""
import json
import subprocess
import sys

ctest, build = sys.argv[1], sys.argv[2]
listing = subprocess.run([ctest, "--show-only=json-v1"], cwd=build, check=True, capture_output=True, text=True)
tests = json.loads(listing.stdout)["tests"]
if not tests:
    sys.exit(f"ctest listed no tests in {build}")
without = [t["name"] for t in tests if not any(p["name"] == "TIMEOUT" for p in t.get("properties", []))]
if without:
    sys.exit("Tests without a time limit of their own (TIMEOUT):\n  " + "\n  ".join(without))
print(f"{len(tests)} tests, each with a time limit of its own")
