# SPDX-FileCopyrightText: 2027 the number-swap authors
# SPDX-License-Identifier: MIT
"""How each Python command of the page and the exercises ends: a failure it
foresaw, Ctrl-C or a failed read or write, is one line on standard error
naming the command, never a traceback."""
import sys
from pathlib import Path


def run(main, *foreseen):
    """Runs main(); Ctrl-C exits 130, an OSError or one of the foreseen
    exception types 1, each after its one line."""
    name = Path(sys.argv[0]).name
    try:
        main()
    except KeyboardInterrupt:
        print(f"{name}: interrupted", file=sys.stderr)
        sys.exit(130)
    except (OSError, *foreseen) as error:
        sys.exit(f"{name}: {error}")
