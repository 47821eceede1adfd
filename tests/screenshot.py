#!/usr/bin/env python3
"""tests/screenshot.py FILE.png [DISPLAY]: what the X server's screen shows, as a PNG file.

In a session with mutter (tests/session.sh, SORAVIN_WINDOW_MANAGER=mutter) the screen of
SORAVIN_OUTER_DISPLAY is what mutter draws: its windows with GNOME's title bars. It talks to
the X server through Xlib itself (ctypes) and writes the PNG file with zlib, so it needs
nothing but the X library."""
import ctypes
import ctypes.util
import os
import struct
import sys
import zlib


def chunk(kind, data):
    body = kind + data
    return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body))


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit('usage: screenshot.py FILE.png [DISPLAY]')
    display_name = sys.argv[2] if len(sys.argv) == 3 else os.environ.get(
        'SORAVIN_OUTER_DISPLAY') or os.environ.get('DISPLAY')
    x11 = ctypes.CDLL(ctypes.util.find_library('X11') or 'libX11.so.6')
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultScreen.argtypes = [ctypes.c_void_p]
    x11.XDisplayWidth.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XGetImage.restype = ctypes.c_void_p
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                              ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    x11.XGetPixel.restype = ctypes.c_ulong
    x11.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
    display = x11.XOpenDisplay(display_name.encode() if display_name else None)
    if not display:
        sys.exit(f'screenshot.py: cannot open the display {display_name}')
    screen = x11.XDefaultScreen(display)
    width, height = x11.XDisplayWidth(display, screen), x11.XDisplayHeight(display, screen)
    image = x11.XGetImage(display, x11.XDefaultRootWindow(display), 0, 0, width, height,
                          0xFFFFFFFF, 2)  # ZPixmap
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            pixel = x11.XGetPixel(image, x, y)
            raw += bytes(((pixel >> 16) & 255, (pixel >> 8) & 255, pixel & 255))
    with open(sys.argv[1], 'wb') as out:
        out.write(b'\x89PNG\r\n\x1a\n')
        out.write(chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)))
        out.write(chunk(b'IDAT', zlib.compress(bytes(raw), 6)))
        out.write(chunk(b'IEND', b''))


if __name__ == '__main__':
    main()
