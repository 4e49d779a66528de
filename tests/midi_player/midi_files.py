"""Small Standard MIDI Files made byte by byte for the player's tests."""
import struct


def _variable_length(value):
    """A MIDI variable-length quantity: seven bits a byte, high bit set on all but the last."""
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def notes_file(notes, program=16, ticks_per_quarter=480, microseconds_per_quarter=500000):
    """A format-0 MIDI file on channel 0 with `program` (16: a drawbar organ,
    which holds its level while a key is down) playing `notes` one after
    another: a list of (key, length in ticks, rest after it in ticks). At the
    default tempo 480 ticks are half a second."""
    track = bytearray()
    track += _variable_length(0) + b"\xFF\x51\x03" + microseconds_per_quarter.to_bytes(3, "big")
    track += _variable_length(0) + bytes([0xC0, program])
    rest = 0
    for key, length, pause in notes:
        track += _variable_length(rest) + bytes([0x90, key, 100])
        track += _variable_length(length) + bytes([0x80, key, 64])
        rest = pause
    track += _variable_length(rest) + b"\xFF\x2F\x00"
    header = b"MThd" + struct.pack(">IHHH", 6, 0, 1, ticks_per_quarter)
    return header + b"MTrk" + struct.pack(">I", len(track)) + bytes(track)
