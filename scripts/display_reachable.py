#!/usr/bin/env python3
"""Exit 0 when $DISPLAY names an X server that accepts a connection, else print why and exit 1."""
import os
import socket
import sys


def main():
    display = os.environ.get("DISPLAY", "")
    if not display:
        print("no display ($DISPLAY is not set)")
        return 1
    host, _, rest = display.rpartition(":")
    number = rest.split(".")[0]
    if not number.isdigit():
        print(f"no display ($DISPLAY={display} is not a display name)")
        return 1
    try:
        if host in ("", "unix"):
            s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            s.settimeout(2)
            s.connect(f"/tmp/.X11-unix/X{number}")
        else:
            s = socket.create_connection((host, 6000 + int(number)), timeout=2)
        s.close()
        return 0
    except OSError as e:
        print(f"no display ({display} cannot be reached: {e.strerror or e})")
        return 1


if __name__ == "__main__":
    sys.exit(main())
