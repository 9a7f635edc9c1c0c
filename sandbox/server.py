#!/usr/bin/env python3
"""Starts the sandbox: sandbox/server.py --cert C --key K [options]."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from zivra_sandbox.__main__ import main  # noqa: E402

sys.exit(main())
