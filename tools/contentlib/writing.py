"""Where the content lives and how the tools write JSON into it."""
import json
import os
import re

CONTENT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content"))

# A list of numbers only (a position, a colour, a clip key): kept on one line.
_NUMBER_LIST = re.compile(r"\[\s*([-\d.e,\s]+?)\s*\]")


def content_path(rel):
    """The file `rel` under content/, its folder made."""
    path = os.path.join(CONTENT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    return path


def write_json(rel, data, indent=1, number_rows=False):
    """Writes `data` to content/`rel`. `number_rows` keeps lists of numbers on one line (the run
    scene's files are long: one number a line would make them several times as long)."""
    text = json.dumps(data, indent=indent)
    if number_rows:
        text = _NUMBER_LIST.sub(lambda m: "[" + ", ".join(x.strip() for x in m.group(1).split(",")) + "]", text)
    with open(content_path(rel), "w") as f:
        f.write(text + "\n")
