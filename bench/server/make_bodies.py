#!/usr/bin/env python3
"""Writes COUNT submission bodies, one a line: the replay FILE under PLAYER with seeds 1..COUNT
(distinct content, so each body stores a run; the service's workers are off in the benchmark)."""
import base64, json, sys

def varint(data, at):
    shift = value = 0
    while True:
        b = data[at]; at += 1
        value |= (b & 0x7F) << shift; shift += 7
        if not b & 0x80:
            return value, at

replay_file, player, count, board, wave = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4], int(sys.argv[5])
data = open(replay_file, 'rb').read()
at = 4
_, at = varint(data, at)            # format version
length, at = varint(data, at)       # game version
at += length
length, after = varint(data, at)    # player
head, tail = data[:at], data[after + length:]
for i in range(1, count + 1):
    seeded = (i).to_bytes(8, 'little') + tail[8:]
    r = head + bytes([len(player)]) + player.encode() + seeded
    print(json.dumps({"board": board, "claimed": {"wave": wave},
                      "replay": base64.b64encode(r).decode()}))
