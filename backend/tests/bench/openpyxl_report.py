"""The permission report written by openpyxl in write-only mode, for
bench_report to hold the program against: the same sheets, bold header row,
column widths and frozen header row. Prints "seconds peak_mb" of the write
alone (the report is read first and the peak counted from then on)."""

import json
import sys
import time

from openpyxl import Workbook
from openpyxl.cell import WriteOnlyCell
from openpyxl.styles import Font
from openpyxl.utils import get_column_letter


def peak_memory_mb():
    with open("/proc/self/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return 0.0


def widths(sheet):
    found = [len(text) for text in sheet["headers"]]
    for row in sheet["rows"]:
        for column, text in enumerate(row):
            if column >= len(found):
                found.append(0)
            found[column] = max(found[column], len(text))
    return [min(max(width, 10), 60) for width in found]


def write(report, path):
    workbook = Workbook(write_only=True)
    bold = Font(bold=True)
    for sheet in report["sheets"]:
        worksheet = workbook.create_sheet(sheet["name"])
        for column, width in enumerate(widths(sheet), start=1):
            worksheet.column_dimensions[get_column_letter(column)].width = width
        if sheet["headers"]:
            worksheet.freeze_panes = "A2"
            header = []
            for text in sheet["headers"]:
                cell = WriteOnlyCell(worksheet, value=text)
                cell.font = bold
                header.append(cell)
            worksheet.append(header)
        for row in sheet["rows"]:
            worksheet.append([text if text else None for text in row])
    workbook.save(path)


def main():
    with open(sys.argv[1], encoding="utf-8") as source:
        report = json.load(source)
    with open("/proc/self/clear_refs", "w") as clear:
        clear.write("5")
    start = time.perf_counter()
    write(report, sys.argv[2])
    print(f"{time.perf_counter() - start:f} {peak_memory_mb():f}")


if __name__ == "__main__":
    main()
