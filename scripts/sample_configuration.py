#!/usr/bin/env python3
"""Turns `dsptool describe 4410` (stdin) into a model with a few filters in use (stdout), for the
README's pictures of a configured device."""
import json
import sys

model = json.load(sys.stdin)
# (slot, input, input channel, output channel, width - 1): positions of the EUROPE plan, where
# 9 is E21 and every step is one 8 MHz channel.
for slot, (inp, chin, chout, band) in enumerate(
        [(0, 9, 9, 0), (1, 12, 12, 2), (2, 20, 25, 0), (3, 30, 30, 1), (1, 40, 40, 0)]):
    s = model["slots"][slot]
    s.update(enable=True, inNum=inp, inIndex=chin, outIndex=chout, bandIndex=band)
model["slots"][2]["flags"]["fshift"]["value"] = 10
model["slots"][4]["flags"]["levshift"]["value"] = 10
model["outputs"][0]["slope"]["value"] = 4
model["inputs"][0]["att"]["value"] = 6
json.dump(model, sys.stdout)
