#!/usr/bin/env python3
"""Writes a template whose objects nest N deep through "children" (default 10000):
    python3 fuzz/crashes-found/designer_data/deep_children.py 10000 > deep.json
"""
import sys

depth = int(sys.argv[1]) if len(sys.argv) > 1 else 10000
sys.stdout.write('{"root": ' + '{"name": "a", "children": [' * depth + '{"name": "b"}' + "]}" * depth + "}\n")
