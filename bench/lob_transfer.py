#!/usr/bin/env python3
"""LOB transfer benchmark: our command-line export and import of task files against the sqlite3
shell doing the same work, alternating in one run; then one large LOB through export and import.

    bench/lob_transfer.py [--build BUILD_DIR] [--rows 10000] [--size 16384] [--rounds 3] [--big-mib 512]

Prints wall times, their ratios (ours / sqlite3) and the peak memory of every run."""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

SOURCE_DB = "[SourceDB]\r\nSavePassword=0\r\nUseSSH=0\r\nUsername=bench\r\nDatabase=ORCL\r\n"


def run(command, env=None):
    """Runs a command; returns (seconds, peak resident memory in MiB)."""
    start = time.monotonic()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(process.pid, 0)
    seconds = time.monotonic() - start
    error = process.stderr.read().decode(errors="replace")
    process.stderr.close()
    code = os.waitstatus_to_exitcode(status)
    if code != 0:
        sys.exit(f"{command[0]} failed with {code}: {error}")
    return seconds, usage.ru_maxrss / 1024.0


def sqlite(db, sql):
    return run(["sqlite3", db, sql])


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


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--rows", type=int, default=10000)
    parser.add_argument("--size", type=int, default=16384)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--big-mib", type=int, default=512)
    args = parser.parse_args()

    vantrel = os.path.join(args.build, "vantrel")
    work = tempfile.mkdtemp(prefix="vantrel-bench-")
    try:
        db = os.path.join(work, "bench.db")
        env = dict(os.environ, VANTREL_EMBEDDED_DB=db, HOME=work, XDG_DATA_HOME=os.path.join(work, "data"))
        env.pop("DISPLAY", None)
        sqlite(db, f"""
            create table SRC (NAME VARCHAR2(20) primary key, DATA BLOB);
            create table OURS (NAME VARCHAR2(20) primary key, DATA BLOB);
            create table SHELL (NAME VARCHAR2(20) primary key, DATA BLOB);
            with recursive n(i) as (select 1 union all select i + 1 from n where i < {args.rows})
            insert into SRC select 'r' || i, randomblob({args.size}) from n;""")
        out_ours, out_shell = os.path.join(work, "out-ours"), os.path.join(work, "out-shell")
        export_elt, import_ilt = os.path.join(work, "export.elt"), os.path.join(work, "import.ilt")
        export_task(export_elt, "SRC", out_ours)
        import_task(import_ilt, "OURS", out_ours)

        print(f"{args.rows} rows x {args.size} bytes, {args.rounds} rounds, alternating")
        times = {"export": ([], []), "import": ([], [])}
        peaks = {"export": 0.0, "import": 0.0}
        for _ in range(args.rounds):
            fresh(out_ours)
            fresh(out_shell)
            t, m = run([vantrel, f"task={export_elt}"], env)
            times["export"][0].append(t)
            peaks["export"] = max(peaks["export"], m)
            t, _ = sqlite(db, f"select writefile('{out_shell}/' || NAME || '.bin', DATA) from SRC;")
            times["export"][1].append(t)

            sqlite(db, "delete from OURS; delete from SHELL;")
            t, m = run([vantrel, f"task={import_ilt}"], env)
            times["import"][0].append(t)
            peaks["import"] = max(peaks["import"], m)
            t, _ = sqlite(db, f"insert into SHELL select substr(name, {len(out_shell) + 2}, "
                              f"length(name) - {len(out_shell) + 5}), data from fsdir('{out_shell}') where mode & 0x8000;")
            times["import"][1].append(t)

        for task in ("export", "import"):
            ours, shell = (statistics.median(v) for v in times[task])
            print(f"{task:6}  vantrel {ours:6.2f} s   sqlite3 {shell:6.2f} s   ratio {ours / shell:4.2f}   "
                  f"vantrel peak {peaks[task]:6.1f} MiB")
        ours_rows = subprocess.run(["sqlite3", db, "select count(*) from OURS"], capture_output=True, text=True).stdout.strip()
        print(f"rows imported by vantrel: {ours_rows}")

        big = args.big_mib * 1024 * 1024
        sqlite(db, f"create table BIG (NAME VARCHAR2(20) primary key, DATA BLOB); "
                   f"create table BIG_IN (NAME VARCHAR2(20) primary key, DATA BLOB); "
                   f"insert into BIG values ('big', zeroblob({big}));")
        out_big = os.path.join(work, "out-big")
        fresh(out_big)
        export_task(export_elt, "BIG", out_big)
        import_task(import_ilt, "BIG_IN", out_big)
        t, m = run([vantrel, f"task={export_elt}"], env)
        print(f"{args.big_mib} MiB LOB  export {t:6.2f} s  peak {m:6.1f} MiB")
        t, m = run([vantrel, f"task={import_ilt}"], env)
        print(f"{args.big_mib} MiB LOB  import {t:6.2f} s  peak {m:6.1f} MiB")
        size = os.path.getsize(os.path.join(out_big, "big.bin"))
        stored = subprocess.run(["sqlite3", db, "select length(DATA) from BIG_IN"], capture_output=True, text=True).stdout.strip()
        print(f"exported file {size} bytes, imported value {stored} bytes")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
