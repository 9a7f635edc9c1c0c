#!/usr/bin/env python3
"""Prints the functions of the application library that callgrind profiles
ran, one symbol per line, for the linker's --symbol-ordering-file.

Each profile's functions follow those of the profiles before it, most run
first; a function already listed is not listed again, and a profile of a
process that never loaded the library adds nothing. Only functions of an
object whose file name is app.so count, so the host, Qt and the system's
libraries stay out. The profiles must be written with --demangle=no: the
linker matches the mangled names.

    order_from_profiles.py first.out home.*.out > app/start.order
"""
import re
import sys

# callgrind names files, objects and functions once in full and then by
# number: "fn=(12) name" the first time, "fn=(12)" after.
NAMED = re.compile(r'^(ob|fl|fi|fe|fn|cob|cfi|cfl|cfn)=(?:\((\d+)\))?\s*(.*)$')
COST = re.compile(r'^[+-]?\d+|^\*')


def functions_of(path):
    """Instructions run per function of app.so, in one profile."""
    names = {'ob': {}, 'fn': {}}
    costs = {}
    object_name = ''
    function = None
    # A call's cost line ("calls=" then one line) belongs to the callee.
    skip_next = False
    with open(path, encoding='utf-8', errors='replace') as profile:
        for line in profile:
            line = line.rstrip('\n')
            match = NAMED.match(line)
            if match:
                kind, number, name = match.groups()
                table = 'ob' if kind in ('ob', 'cob') else 'fn' if kind in ('fn', 'cfn') else None
                if table and number is not None:
                    if name:
                        names[table][number] = name
                    name = names[table].get(number, name)
                if kind == 'ob':
                    object_name = name
                elif kind == 'fn':
                    function = name if object_name.endswith('/app.so') else None
                continue
            if line.startswith('calls='):
                skip_next = True
                continue
            if skip_next:
                skip_next = False
                continue
            if function and COST.match(line):
                fields = line.split()
                if len(fields) >= 2 and fields[1].isdigit():
                    costs[function] = costs.get(function, 0) + int(fields[1])
    return costs


def main(paths):
    if not paths:
        sys.exit(__doc__)
    listed = []
    seen = set()
    for path in paths:
        # A process that never loaded app.so (a driver) adds nothing.
        costs = functions_of(path)
        for name in sorted(costs, key=lambda n: (-costs[n], n)):
            if name not in seen:
                seen.add(name)
                listed.append(name)
    if not listed:
        sys.exit('no function of app.so in the profiles (were they written with --demangle=no?)')
    print('\n'.join(listed))


if __name__ == '__main__':
    main(sys.argv[1:])
