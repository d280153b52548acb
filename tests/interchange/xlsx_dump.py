"""Prints a workbook as openpyxl reads it, as JSON: per sheet its cells (the formula or
value as written, the type openpyxl gives it, and the value a viewer shows without
recalculating), the frozen cell, the column widths and the charts' series."""
import json
import sys

import openpyxl


def series_fill(s):
    props = s.graphicalProperties
    if props is None:
        return None
    if props.solidFill is not None and props.solidFill.srgbClr is not None:
        rgb = props.solidFill.srgbClr
        return rgb if isinstance(rgb, str) else rgb.val
    if props.pattFill is not None:
        return "pattern:" + str(props.pattFill.prst)
    return None


def main(path):
    formulas = openpyxl.load_workbook(path)
    shown = openpyxl.load_workbook(path, data_only=True)
    out = {"sheets": formulas.sheetnames, "cells": {}, "freeze": {}, "widths": {}, "charts": {}}
    for ws in formulas.worksheets:
        values = shown[ws.title]
        cells = {}
        for row in ws.iter_rows():
            for c in row:
                if c.value is None and values[c.coordinate].value is None:
                    continue
                cells[c.coordinate] = {"v": c.value, "t": c.data_type,
                                       "shown": values[c.coordinate].value}
        out["cells"][ws.title] = cells
        out["freeze"][ws.title] = ws.freeze_panes
        out["widths"][ws.title] = {k: d.width for k, d in ws.column_dimensions.items()}
        out["charts"][ws.title] = [
            [{"values": s.val.numRef.f, "categories": s.cat.strRef.f if s.cat.strRef else
              s.cat.numRef.f, "fill": series_fill(s)} for s in chart.series]
            for chart in ws._charts]
    json.dump(out, sys.stdout, default=str)


main(sys.argv[1])
