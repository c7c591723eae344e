"""The program's processes as the benchmarks read them from /proc: the tree
under the driver, each process's resident memory and CPU time, and the
environment that gives the program its own page settings under automation."""

import os

# The program's own page settings, under automation: no compositing (as the
# policy the program sets without automation) and no DMA-BUF renderer.
PROGRAM_RENDERING = {"WEBKIT_DISABLE_COMPOSITING_MODE": "1", "WEBKIT_DISABLE_DMABUF_RENDERER": "1"}

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def rss_mib(pid):
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) / 1024
    except OSError:
        pass
    return None


def cpu_seconds(pid):
    """The user and system time the process has run, or None once it is gone."""
    try:
        with open(f"/proc/{pid}/stat") as stat:
            # The name in brackets may hold blanks; the fields after it do not.
            fields = stat.read().rsplit(")", 1)[1].split()
    except OSError:
        return None
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS


def children():
    """Each process's children, from /proc."""
    tree = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/status") as status:
                fields = dict(line.split(":", 1) for line in status if ":" in line)
        except OSError:
            continue
        tree.setdefault(int(fields["PPid"].strip()), []).append((int(entry), fields["Name"].strip()))
    return tree


def descendants(root_pid):
    """(pid, name) of every process under root_pid (the kernel keeps 15 characters of a name)."""
    tree, found, stack = children(), [], [root_pid]
    while stack:
        for pid, name in tree.get(stack.pop(), []):
            stack.append(pid)
            found.append((pid, name))
    return found


def web_process_of(root_pid):
    """The largest WebKitWebProcess under the driver."""
    found = [pid for pid, name in descendants(root_pid) if name.startswith("WebKitWebProces")]
    return max(found, key=lambda pid: rss_mib(pid) or 0, default=None)
