"""python3 -m zivra_sandbox --cert C --key K [--addresses A,B,C,D] [--port N]
[--control-port M] [--data FILE] [--ready-file F]"""

import argparse
import json
import os
import signal
import sys
import threading

from . import batch_routes, session_routes  # noqa: F401  (they fill the route table)
from . import auth_routes  # noqa: F401,E402
from . import home_routes  # noqa: F401,E402
from . import accounts_routes  # noqa: F401,E402
from . import sharing_routes  # noqa: F401,E402
from . import payment_routes  # noqa: F401,E402
from . import payee_routes  # noqa: F401,E402
from . import request_safety_routes  # noqa: F401,E402
from . import shell_routes  # noqa: F401,E402
from . import instruction_routes, group_transfer_routes  # noqa: F401,E402
from . import picture_routes  # noqa: F401,E402
from . import gold_routes, gold_platform_routes  # noqa: F401,E402
from . import bill_routes, oil_routes  # noqa: F401,E402
from . import loan_routes, bank_request_routes, locator_routes  # noqa: F401,E402
from . import gift_routes  # noqa: F401,E402
from . import remittance_routes, harvest_routes, orvo_routes, agent_deposit_routes  # noqa: F401,E402
from . import card_routes  # noqa: F401,E402
from . import qr_routes  # noqa: F401,E402
from . import cardless_routes, wallet_routes  # noqa: F401,E402
from . import strict_forms, fault_switch  # noqa: F401,E402
from .server import Sandbox, start_control
from .state import State

HERE = os.path.dirname(os.path.abspath(__file__))


def main(argv=None):
    parser = argparse.ArgumentParser(prog="zivra_sandbox", description="Local HTTPS stand-in for the bank's server")
    parser.add_argument("--addresses", default="127.0.0.11,127.0.0.12,127.0.0.13,127.0.0.14")
    parser.add_argument("--port", type=int, default=4437, help="0 picks a port free on every address")
    parser.add_argument("--control-port", type=int, default=0)
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--data", default=os.path.join(HERE, "data", "demo.json"))
    parser.add_argument("--ready-file", help="written with the ports once the servers listen")
    parser.add_argument("--verbose", action="store_true")
    parser.add_argument("--exit-with-parent", action="store_true", help="stop when the starting process ends")
    args = parser.parse_args(argv)

    state = State(args.data)
    sandbox = Sandbox(state, args.addresses.split(","), args.port, args.cert, args.key, args.verbose)
    sandbox.start()
    control = start_control(sandbox, args.control_port)
    ready = {"port": sandbox.port, "controlPort": control.server_address[1],
             "baseUrls": ["https://%s:%d" % (a, sandbox.port) for a in sandbox.addresses]}
    if args.ready_file:
        temporary = args.ready_file + ".tmp"
        with open(temporary, "w", encoding="utf-8") as f:
            json.dump(ready, f)
        os.replace(temporary, args.ready_file)
    print(json.dumps(ready), flush=True)

    stop = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: stop.set())
    signal.signal(signal.SIGINT, lambda *_: stop.set())
    if args.exit_with_parent:
        parent = os.getppid()

        def watch():
            while not stop.is_set():
                if os.getppid() != parent:
                    stop.set()
                stop.wait(0.5)
        threading.Thread(target=watch, daemon=True).start()
    stop.wait()
    return 0


if __name__ == "__main__":
    sys.exit(main())
