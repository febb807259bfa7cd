"""Runs Python scripts with ezdxf for one test binary, so that ezdxf is imported once per
binary and not once per check (the import alone takes about a second).

The binary talks to it over the socket on file descriptor 3. It answers "ready" once ezdxf
is imported, or "missing <reason>". Each request is a count of fields followed by the
fields, each as its length in bytes on a line and then the bytes: the script's name, its
source and its arguments. The answer is "<exit status> <length>" on a line and then what
the script printed on stdout and stderr, as `python3 <script> <arguments>` would have.
"""
import contextlib
import io
import os
import socket
import sys
import traceback
import warnings


def read_field(channel):
    size = channel.readline()
    if not size:
        return None
    return channel.read(int(size)).decode()


def read_request(channel):
    count = channel.readline()
    if not count:
        return None
    return [read_field(channel) for _ in range(int(count))]


def exit_status(code, out):
    # As the interpreter turns sys.exit's argument into the process's status.
    if code is None:
        return 0
    if isinstance(code, int):
        return code & 0xFF
    print(code, file=out)
    return 1


def run(name, source, arguments):
    out = io.StringIO()
    sys.argv = [name] + arguments
    scope = {"__name__": "__main__", "__file__": name, "__builtins__": __builtins__}
    status = 0
    # Entering catch_warnings forgets which warnings were shown already, so that a script
    # sees its warnings as in a fresh interpreter.
    with warnings.catch_warnings(), contextlib.redirect_stdout(out), contextlib.redirect_stderr(out):
        try:
            exec(compile(source, name, "exec"), scope)
        except SystemExit as stop:
            status = exit_status(stop.code, out)
        except BaseException:
            traceback.print_exc()
            status = 1
    return status, out.getvalue()


def main():
    channel = socket.socket(fileno=3).makefile("rwb")
    try:
        import ezdxf  # noqa: F401 (imported once for every script that follows)
    except Exception as error:
        channel.write(("missing %s\n" % error).encode())
        channel.flush()
        return
    channel.write(b"ready\n")
    channel.flush()
    while True:
        request = read_request(channel)
        if request is None or len(request) < 2 or None in request:
            return
        # A script file finds the modules beside it, as when Python runs it.
        script_dir = os.path.dirname(os.path.abspath(request[0])) if os.path.isfile(request[0]) else None
        if script_dir:
            sys.path.insert(0, script_dir)
        try:
            status, output = run(request[0], request[1], request[2:])
        finally:
            if script_dir:
                sys.path.remove(script_dir)
        data = output.encode()
        channel.write(b"%d %d\n" % (status, len(data)))
        channel.write(data)
        channel.flush()


if __name__ == "__main__":
    main()
