#!/usr/bin/python3
"""Reads a JUnit XML report with a real XML parser, as a CI system does, and prints one line
of JSON per test case: its suite, name, classname, outcome (passed, failure, error,
skipped), type, message and system-out. Exits 1 when the report is not well-formed.

    junit_check.py REPORT                     print the cases
    junit_check.py REPORT --all-passed N      also require N cases, every one passed
"""
import json
import sys
import xml.etree.ElementTree as ET


def cases(root):
    for suite in root.iter("testsuite"):
        for case in suite.iter("testcase"):
            outcome, kind, message = "passed", "", ""
            for tag in ("failure", "error", "skipped"):
                found = case.find(tag)
                if found is not None:
                    outcome = tag
                    kind = found.get("type", "")
                    message = found.get("message", "")
            out = case.find("system-out")
            yield {
                "suite": suite.get("name"),
                "name": case.get("name"),
                "classname": case.get("classname"),
                "line": case.get("line"),
                "outcome": outcome,
                "type": kind,
                "message": message,
                "out": out.text if out is not None and out.text else "",
            }


def main():
    try:
        root = ET.parse(sys.argv[1]).getroot()
    except (ET.ParseError, OSError) as e:
        print(f"{sys.argv[1]}: not a readable XML report: {e}")
        return 1
    if root.tag != "testsuites":
        print(f"{sys.argv[1]}: the root is <{root.tag}>, not <testsuites>")
        return 1
    found = list(cases(root))
    for case in found:
        print(json.dumps(case))
    if len(sys.argv) > 3 and sys.argv[2] == "--all-passed":
        wanted = int(sys.argv[3])
        bad = [c["name"] for c in found if c["outcome"] != "passed"]
        if len(found) != wanted or bad or root.get("tests") != str(wanted):
            print(f"wanted {wanted} passed cases, found {len(found)}; not passed: {bad}")
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
