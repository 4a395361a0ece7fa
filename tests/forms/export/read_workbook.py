#!/usr/bin/env python3
"""Prints a workbook as JSON, as a spreadsheet reader sees it, for the export tests.

{"sheets": [{"name": ..., "cells": {"A1": {"type": "n"|"s"|"d"|"f"|"b", "value": ..., "format": ...}},
             "widths": {"A": 12.0}, "freeze": "A2" | null, "filter": "A1:C5" | null}]}
Only cells holding a value are listed; widths only for columns given a width of their own.
Dates are given as ISO text.
"""
import datetime
import json
import sys

import openpyxl


def cell_json(cell):
    value = cell.value
    if isinstance(value, (datetime.datetime, datetime.date, datetime.time)):
        value = value.isoformat()
    return {"type": cell.data_type, "value": value, "format": cell.number_format}


def sheet_json(sheet):
    cells = {}
    for row in sheet.iter_rows():
        for cell in row:
            if cell.value is not None:
                cells[cell.coordinate] = cell_json(cell)
    widths = {}
    for letter, dimension in sheet.column_dimensions.items():
        if dimension.customWidth:
            widths[letter] = dimension.width
    return {
        "name": sheet.title,
        "cells": cells,
        "widths": widths,
        "freeze": sheet.freeze_panes,
        "filter": sheet.auto_filter.ref,
    }


def main():
    book = openpyxl.load_workbook(sys.argv[1])
    print(json.dumps({"sheets": [sheet_json(sheet) for sheet in book.worksheets]}, ensure_ascii=False))


if __name__ == "__main__":
    main()
