#!/usr/bin/env python3
"""Writes a tiny uncompressed AVI for the video texture tests.

The video is made here, never taken from elsewhere: raw 24-bit "DIB " frames of solid
colours (bottom-up BGR rows, as the format stores them), optionally with a silent PCM
audio track so that the player reports audio.

    make_test_avi.py OUT.avi [--width W] [--height H] [--fps N] [--audio]
                             [--colors RRGGBB,RRGGBB,...]
"""

import argparse
import struct


def chunk(fourcc: bytes, data: bytes) -> bytes:
    pad = b"\0" if len(data) % 2 else b""
    return fourcc + struct.pack("<I", len(data)) + data + pad


def riff_list(kind: bytes, fourcc: bytes, data: bytes) -> bytes:
    return kind + struct.pack("<I", len(data) + 4) + fourcc + data


def frame_bytes(width: int, height: int, rgb: int) -> bytes:
    r, g, b = (rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255
    row = bytes((b, g, r)) * width
    row += b"\0" * ((-len(row)) % 4)  # rows are padded to four bytes
    return row * height


def make_avi(width: int, height: int, fps: int, colors: list[int], audio: bool) -> bytes:
    frames = [frame_bytes(width, height, c) for c in colors]
    frame_size = len(frames[0])
    rate = 8000  # audio: 8 kHz, mono, 16-bit silence
    samples_per_frame = rate // fps
    audio_chunk = b"\0" * (samples_per_frame * 2)
    streams = 2 if audio else 1

    avih = struct.pack(
        "<10I4I",
        1000000 // fps,  # microseconds per frame
        (frame_size + len(audio_chunk)) * fps,  # max bytes per second
        0,  # padding granularity
        0x10,  # AVIF_HASINDEX
        len(frames),
        0,  # initial frames
        streams,
        frame_size,  # suggested buffer size
        width,
        height,
        0, 0, 0, 0,
    )
    vids_strh = struct.pack(
        "<4s4sIHHIIIIIIIIhhhh",
        b"vids", b"DIB ", 0, 0, 0, 0,
        1, fps,  # scale, rate
        0, len(frames),  # start, length
        frame_size, 0xFFFFFFFF, frame_size,
        0, 0, width, height,
    )
    vids_strf = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, frame_size, 0, 0, 0, 0)
    hdrl = chunk(b"avih", avih) + riff_list(b"LIST", b"strl", chunk(b"strh", vids_strh) + chunk(b"strf", vids_strf))
    if audio:
        auds_strh = struct.pack(
            "<4s4sIHHIIIIIIIIhhhh",
            b"auds", b"\0\0\0\0", 0, 0, 0, 0,
            2, rate * 2,  # scale = block align, rate = bytes per second
            0, samples_per_frame * len(frames),
            len(audio_chunk), 0xFFFFFFFF, 2,
            0, 0, 0, 0,
        )
        auds_strf = struct.pack("<HHIIHHH", 1, 1, rate, rate * 2, 2, 16, 0)
        hdrl += riff_list(b"LIST", b"strl", chunk(b"strh", auds_strh) + chunk(b"strf", auds_strf))

    movi = b""
    index = b""
    for f in frames:
        parts = [(b"00db", f)] + ([(b"01wb", audio_chunk)] if audio else [])
        for fourcc, data in parts:
            offset = 4 + len(movi)  # from the "movi" fourcc
            movi += chunk(fourcc, data)
            index += struct.pack("<4sIII", fourcc, 0x10, offset, len(data))

    body = riff_list(b"LIST", b"hdrl", hdrl) + riff_list(b"LIST", b"movi", movi) + chunk(b"idx1", index)
    return riff_list(b"RIFF", b"AVI ", body)


def main() -> None:
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("out")
    ap.add_argument("--width", type=int, default=40)
    ap.add_argument("--height", type=int, default=24)
    ap.add_argument("--fps", type=int, default=10)
    ap.add_argument("--audio", action="store_true")
    ap.add_argument("--colors", default="FF0000,00FF00,0000FF,FFFFFF")
    args = ap.parse_args()
    colors = [int(c, 16) for c in args.colors.split(",")]
    with open(args.out, "wb") as f:
        f.write(make_avi(args.width, args.height, args.fps, colors, args.audio))


if __name__ == "__main__":
    main()
