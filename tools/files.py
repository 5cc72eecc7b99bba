# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
"""How the tools that change the clone write it (tools/update-copies and
tools/new-exercise): each file whole, to a temporary file beside it with its
mode, then renamed over it; only where the clone still holds what the tool
read; and stopped by a signal, with one line, never half a file."""
import os
import signal
import stat
import sys
import tempfile
from pathlib import Path

SIGNALS = (signal.SIGINT, signal.SIGHUP, signal.SIGTERM)


class Changed(Exception):
    """Files of the clone that someone changed since the tool read them."""


class Stopped(Exception):
    """SIGINT, SIGHUP or SIGTERM, by its name; done, the files written."""
    done = ()


def _stop(number, frame):
    # Once: the clean-up that follows is not stopped again.
    for caught in SIGNALS:
        signal.signal(caught, signal.SIG_IGN)
    raise Stopped(signal.Signals(number).name)


def stop_on_signals():
    """From now on SIGINT, SIGHUP and SIGTERM raise Stopped."""
    for caught in SIGNALS:
        signal.signal(caught, _stop)


def stopped(me, why):
    """Ends the tool stopped by WHY, saying in one line what it wrote."""
    done = (f"after writing all {len(why.done)} files it made, each whole" if why.done
            else "before writing any file")
    print(f"{me}: stopped by {why}, {done}", file=sys.stderr)
    sys.exit(128 + signal.Signals[str(why)].value)


class Staged:
    """Files to write into the clone TOP, each held beside its place until
    all are renamed there at once. HELD is what the tool read: each name's
    bytes, or None for a file that must not exist."""

    def __init__(self, top, held):
        self.top, self.held = Path(top), held
        self.beside, self.gone, self.done = {}, [], []

    def write(self, name, data, mode=None):
        """Stages NAME with DATA, with the mode of the file it replaces, or
        MODE, or the one the umask gives."""
        target = self.top / name
        handle, temporary = tempfile.mkstemp(dir=target.parent, prefix=f".{target.name}.",
                                             suffix=".tmp")
        self.beside[name] = Path(temporary)
        with os.fdopen(handle, "wb") as out:
            out.write(data)
            out.flush()
            os.fsync(out.fileno())
        if target.exists():
            mode = stat.S_IMODE(target.stat().st_mode)
        elif mode is None:
            mask = os.umask(0)
            os.umask(mask)
            mode = 0o666 & ~mask
        os.chmod(temporary, mode)

    def remove(self, name):
        self.gone.append(name)

    def changed(self, names):
        """Those of NAMES that no longer hold what the tool read."""
        found = []
        for name in names:
            try:
                now = (self.top / name).read_bytes()
            except FileNotFoundError:
                now = None
            if now != self.held.get(name):
                found.append(name)
        return found

    def commit(self, also=()):
        """Renames each staged file over its place and removes each to go,
        with the signals held back, so that a tool stopped then has done it
        all. Raises Changed, and does nothing, where any of them, or of
        ALSO, changed since it was read. Returns the names done."""
        changed = self.changed(sorted({*self.beside, *self.gone, *also}))
        if changed:
            raise Changed(", ".join(changed))
        signal.pthread_sigmask(signal.SIG_BLOCK, SIGNALS)
        try:
            for name in list(self.beside):
                os.replace(self.beside.pop(name), self.top / name)
                self.done.append(name)
            for name in self.gone:
                (self.top / name).unlink()
                self.done.append(name)
        except Stopped as why:
            why.done = self.done
            raise
        finally:
            try:
                signal.pthread_sigmask(signal.SIG_UNBLOCK, SIGNALS)
            except Stopped as why:
                why.done = self.done
                raise
        return self.done

    def discard(self):
        """Removes what is staged and not renamed."""
        for temporary in self.beside.values():
            temporary.unlink(missing_ok=True)
        self.beside = {}
