"""Reads the settings file that Tarvos writes (Quenlar/Quenlar.conf under the settings
folder), as the user's files are read: from outside the program."""

import os

_ESCAPES = {"a": "\a", "b": "\b", "f": "\f", "n": "\n", "r": "\r", "t": "\t", "v": "\v", "0": "\0"}
_HEX = "0123456789abcdefABCDEF"


def unescape_value(raw):
    """A text value as the settings file writes it: in quotes when it has blanks at its
    ends or a , ; or =, with backslash escapes and \\x followed by all the hexadecimal
    digits that follow, and a leading @ doubled."""
    raw = raw.strip()
    if len(raw) >= 2 and raw[0] == '"' and raw[-1] == '"':
        raw = raw[1:-1]
    out = []
    i = 0
    while i < len(raw):
        c = raw[i]
        if c == "\\" and i + 1 < len(raw):
            n = raw[i + 1]
            i += 2
            if n == "x":
                end = i
                while end < len(raw) and raw[end] in _HEX:
                    end += 1
                out.append(chr(int(raw[i:end], 16)))
                i = end
            else:
                out.append(_ESCAPES.get(n, n))
            continue
        out.append(c)
        i += 1
    text = "".join(out)
    return text[1:] if text.startswith("@@") else text


def read_settings(config_home):
    """The group [Tarvos] of the settings file, or {} while the file does not exist."""
    path = os.path.join(config_home, "Quenlar", "Quenlar.conf")
    if not os.path.exists(path):
        return {}
    values = {}
    group = None
    with open(path, encoding="utf-8") as file:
        for line in file:
            line = line.rstrip("\n")
            if line.startswith("[") and line.endswith("]"):
                group = line[1:-1]
            elif group == "Tarvos" and "=" in line:
                key, raw = line.split("=", 1)
                values[key.strip()] = unescape_value(raw)
    return values
