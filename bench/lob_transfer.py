#!/usr/bin/env python3
"""LOB transfer benchmark: our command-line export and import of task files against the sqlite3
shell doing the same work, alternating in one run, at several sizes.

    bench/lob_transfer.py [--build BUILD_DIR] [--before OTHER_VANTREL] [--rounds 5] [--big-rounds 3]
                          [--only NAME ...] [--million]

Every case is timed in alternating rounds (ours, the other binary when --before is given, the
shell), and the medians, their ratios (ours / shell), the peak resident memory and the bytes the
process wrote are printed. Cases: export and import of 10,000 x 16 KiB, 100,000 x 1 KiB and
10 x 100 MiB; an import of one 954 MB value; a trivial run (start to exit); with --million an
import of 1,000,000 files (memory)."""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MIB = 1024 * 1024

SOURCE_DB = "[SourceDB]\r\nSavePassword=0\r\nUseSSH=0\r\nUsername=bench\r\nDatabase=ORCL\r\n"


class Run:
    """Wall time, peak resident memory and bytes written of one process."""

    def __init__(self, seconds, peak_mib, written_mib):
        self.seconds, self.peak_mib, self.written_mib = seconds, peak_mib, written_mib


def run(command, env=None, allowed=(0,)):
    start = time.monotonic()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(process.pid, 0)
    seconds = time.monotonic() - start
    error = process.stderr.read().decode(errors="replace")
    process.stderr.close()
    code = os.waitstatus_to_exitcode(status)
    if code not in allowed:
        sys.exit(f"{' '.join(command)[:200]} failed with {code}: {error}")
    return Run(seconds, usage.ru_maxrss / 1024.0, usage.ru_oublock * 512 / MIB)


def sqlite(db, sql, env=None):
    return run(["sqlite3", db, sql], env)


def query(db, sql):
    return subprocess.run(["sqlite3", db, sql], capture_output=True, text=True, check=True).stdout.strip()


def write_task(path, text):
    with open(path, "w", newline="") as f:
        f.write(text)


def export_task(path, table, folder):
    write_task(path, f"[Export]\r\nFromType=0\r\nTable={table}\r\nLobField=DATA\r\nNameType=0\r\nNameField=NAME\r\n"
                     f"ExtType=1\r\nExt=bin\r\nUnloadFolder={folder}\r\nSubFolderCreateType=0\r\n" + SOURCE_DB)


def import_task(path, table, folder):
    write_task(path, f"[Import]\r\nTable={table}\r\nLobField=DATA\r\nLoadFolder={folder}\r\nIncludeSubFolder=0\r\n"
                     f"NameField=NAME\r\nIncludeNameExt=0\r\nImportType=0\r\nExt=bin\r\nUseMoreOptions=0\r\n" + SOURCE_DB)


def fresh(folder):
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)


def present(folder):
    """An export target: files of an earlier round stay and are replaced (removing 100,000 files
    between rounds would cost more than the export)."""
    os.makedirs(folder, exist_ok=True)


class Bench:
    def __init__(self, args, work):
        self.args = args
        self.work = work
        self.db = os.path.join(work, "bench.db")
        self.env = dict(os.environ, VANTREL_EMBEDDED_DB=self.db, HOME=work, XDG_DATA_HOME=os.path.join(work, "data"))
        self.env.pop("DISPLAY", None)
        self.programs = [("vantrel", os.path.abspath(os.path.join(args.build, "vantrel")))]
        if args.before:
            self.programs.append(("before", os.path.abspath(args.before)))
        open(self.db, "wb").close()
        sqlite(self.db, "pragma journal_mode = wal;")

    def table(self, name):
        sqlite(self.db, f"drop table if exists {name}; create table {name} (NAME VARCHAR2(20) primary key, DATA BLOB);")

    def report(self, title, runs, rows_check=None):
        """runs: name -> list of Run. Prints one line per program with medians and the ratio."""
        shell = statistics.median(r.seconds for r in runs["sqlite3"])
        for name, _ in self.programs + [("sqlite3", None)]:
            values = runs[name]
            seconds = statistics.median(r.seconds for r in values)
            peak = max(r.peak_mib for r in values)
            written = statistics.median(r.written_mib for r in values)
            ratio = f"ratio {seconds / shell:5.2f}" if name != "sqlite3" else " " * 11
            print(f"  {title:28} {name:8} {seconds:8.3f} s  {ratio}  peak {peak:7.1f} MiB  "
                  f"written {written:8.1f} MiB", flush=True)
        if rows_check:
            print(f"  {title:28} {rows_check}", flush=True)

    def transfer(self, title, rows, size, rounds):
        """Export and import of `rows` values of `size` bytes."""
        self.table("SRC")
        sqlite(self.db, f"with recursive n(i) as (select 1 union all select i + 1 from n where i < {rows}) "
                        f"insert into SRC select 'r' || i, randomblob({size}) from n;")
        export_runs = {name: [] for name, _ in self.programs + [("sqlite3", None)]}
        import_runs = {name: [] for name in export_runs}
        out_shell = os.path.join(self.work, "out-sqlite3")
        for _ in range(rounds):
            for name, binary in self.programs:
                folder = os.path.join(self.work, "out-" + name)
                present(folder)
                elt = os.path.join(self.work, name + ".elt")
                export_task(elt, "SRC", folder)
                export_runs[name].append(run([binary, f"task={elt}"], self.env))
            present(out_shell)
            export_runs["sqlite3"].append(
                sqlite(self.db, f"select writefile('{out_shell}/' || NAME || '.bin', DATA) from SRC;"))

            for name, binary in self.programs:
                table = "IN_" + name.upper()
                self.table(table)
                ilt = os.path.join(self.work, name + ".ilt")
                import_task(ilt, table, os.path.join(self.work, "out-" + name))
                import_runs[name].append(run([binary, f"task={ilt}"], self.env))
            self.table("IN_SHELL")
            prefix = len(out_shell) + 2
            import_runs["sqlite3"].append(sqlite(
                self.db, f"insert into IN_SHELL select substr(name, {prefix}, length(name) - {prefix + 3}), "
                         f"data from fsdir('{out_shell}') where mode & 0x8000;"))
        self.report(f"export {title}", export_runs)
        counts = ", ".join(f"{name} {query(self.db, f'select count(*) from IN_{name.upper()}')}"
                           for name, _ in self.programs)
        self.report(f"import {title}", import_runs, f"rows imported: {counts}, sqlite3 "
                                                    f"{query(self.db, 'select count(*) from IN_SHELL')}")
        for name, _ in self.programs:
            shutil.rmtree(os.path.join(self.work, "out-" + name), ignore_errors=True)
        shutil.rmtree(out_shell, ignore_errors=True)
        sqlite(self.db, "drop table SRC; vacuum;")

    def import_only(self, title, files, size, rounds):
        """Import of a folder of `files` files of `size` bytes (written by the shell)."""
        folder = os.path.join(self.work, "in-files")
        fresh(folder)
        sqlite(self.db, f"with recursive n(i) as (select 1 union all select i + 1 from n where i < {files}) "
                        f"select writefile('{folder}/r' || i || '.bin', zeroblob({size})) from n;")
        runs = {name: [] for name, _ in self.programs + [("sqlite3", None)]}
        for _ in range(rounds):
            for name, binary in self.programs:
                table = "IN_" + name.upper()
                self.table(table)
                ilt = os.path.join(self.work, name + ".ilt")
                import_task(ilt, table, folder)
                runs[name].append(run([binary, f"task={ilt}"], self.env))
            self.table("IN_SHELL")
            prefix = len(folder) + 2
            runs["sqlite3"].append(sqlite(
                self.db, f"insert into IN_SHELL select substr(name, {prefix}, length(name) - {prefix + 3}), "
                         f"readfile(name) from fsdir('{folder}') where mode & 0x8000;"))
        stored = ", ".join(f"{name} {query(self.db, f'select count(*), sum(length(DATA)) from IN_{name.upper()}')}"
                           for name, _ in self.programs)
        self.report(f"import {title}", runs, f"rows, bytes imported: {stored}")
        shutil.rmtree(folder, ignore_errors=True)
        for name, _ in self.programs + [("shell", None)]:
            sqlite(self.db, f"drop table if exists IN_{name.upper()};")
        sqlite(self.db, "vacuum;")

    def trivial(self, rounds):
        """Start to exit: an export of an empty table against the shell counting it."""
        self.table("EMPTY")
        folder = os.path.join(self.work, "out-empty")
        fresh(folder)
        runs = {name: [] for name, _ in self.programs + [("sqlite3", None)]}
        for _ in range(rounds):
            for name, binary in self.programs:
                elt = os.path.join(self.work, name + ".elt")
                export_task(elt, "EMPTY", folder)
                runs[name].append(run([binary, f"task={elt}"], self.env))
            runs["sqlite3"].append(sqlite(self.db, "select count(*) from EMPTY;"))
        self.report("trivial run (start to exit)", runs)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--before", help="another vantrel binary to time alongside (for before/after figures)")
    parser.add_argument("--rounds", type=int, default=5, help="rounds of the small cases")
    parser.add_argument("--big-rounds", type=int, default=3, help="rounds of the 100 MiB and 954 MB cases")
    parser.add_argument("--only", nargs="*", help="case names: small, many, big, huge, trivial, memory")
    parser.add_argument("--million", action="store_true", help="also import 1,000,000 files (memory)")
    args = parser.parse_args()
    cases = set(args.only or ["small", "many", "big", "huge", "trivial", "memory"])
    if args.million:
        cases.add("million")

    work = tempfile.mkdtemp(prefix="vantrel-bench-")
    try:
        bench = Bench(args, work)
        print(f"alternating rounds: {args.rounds} (small), {args.big_rounds} (big); medians", flush=True)
        if "trivial" in cases:
            bench.trivial(args.rounds * 4)
        if "small" in cases:
            bench.transfer("10,000 x 16 KiB", 10000, 16384, args.rounds)
        if "many" in cases:
            bench.transfer("100,000 x 1 KiB", 100000, 1024, args.rounds)
        if "big" in cases:
            bench.transfer("10 x 100 MiB", 10, 100 * MIB, args.big_rounds)
        if "huge" in cases:
            bench.import_only("one 954 MB value", 1, 954 * 1000 * 1000, args.big_rounds)
        if "memory" in cases:
            bench.import_only("10,000 x 1 KiB (memory)", 10000, 1024, 1)
        if "million" in cases:
            bench.import_only("1,000,000 x 1 byte", 1000000, 1, 1)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
