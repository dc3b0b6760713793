#!/usr/bin/env python3
"""Gathers every text a player sees into the catalogues' template (a gettext .pot):
  python3 tools/extract_texts.py CONTENT_DIR CODE_POT OUT_POT
The texts of the Text labels in the scenes and templates and of the house adverts' cards, and
the texts xgettext found in the code (CODE_POT, marked N_ there), each as the game looks it up:
every run of digits is a "{}" slot ("Best 0" is "Best {}"). A text with one slot gets plural
forms, since a count stands beside its words."""
import json
import pathlib
import re
import sys


def shape(text):
    return re.sub(r"[0-9]+", "{}", text)


def wanted(text):
    # a bare number is shown in the language's digits without any lookup
    return bool(re.sub(r"[0-9\s]", "", text))


def content_texts(content):
    found = {}

    def walk(node, where):
        if isinstance(node, dict):
            if node.get("type") == "Text" and isinstance(node.get("text"), str):
                found.setdefault(node["text"], set()).add(where)
            for value in node.values():
                walk(value, where)
        elif isinstance(node, list):
            for value in node:
                walk(value, where)

    for folder in ("scenes", "templates"):
        for path in sorted((content / folder).rglob("*.json")):
            walk(json.loads(path.read_text(encoding="utf-8")), "content/" + path.relative_to(content).as_posix())
    ads = content / "ads" / "ads.json"
    if ads.exists():
        for card in json.loads(ads.read_text(encoding="utf-8")).get("cards", []):
            for key in ("title", "text"):
                if isinstance(card.get(key), str):
                    found.setdefault(card[key], set()).add("content/ads/ads.json")
    return found


def unquote(s):
    return json.loads('"' + s + '"')


def code_texts(pot):
    """The msgids of xgettext's output with their references (its strings are single texts)."""
    found, refs, msgid, inside = {}, [], None, False
    for line in pathlib.Path(pot).read_text(encoding="utf-8").splitlines() + [""]:
        if line.startswith("#:"):
            refs += line[2:].split()
        elif line.startswith("msgid "):
            msgid, inside = unquote(line[6:].strip()[1:-1]), True
        elif inside and line.startswith('"'):
            msgid += unquote(line.strip()[1:-1])
        else:
            if inside and line.startswith("msgstr") or (inside and not line):
                if msgid:
                    found.setdefault(msgid, set()).update(r.rsplit(":", 1)[0] for r in refs)
                refs, msgid, inside = [], None, False
            elif not line:
                refs = []
    return found


def quote(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n") + '"'


def main():
    content, code_pot, out = pathlib.Path(sys.argv[1]), sys.argv[2], pathlib.Path(sys.argv[3])
    keys = {}
    for source in (content_texts(content), code_texts(code_pot)):
        for text, where in source.items():
            if wanted(text):
                keys.setdefault(shape(text), set()).update(where)
    lines = [
        "# The texts of Bazaar Dash, as the game looks them up (made by tools/extract_texts.py).",
        'msgid ""',
        'msgstr ""',
        '"Content-Type: text/plain; charset=UTF-8\\n"',
        '"Content-Transfer-Encoding: 8bit\\n"',
        "",
    ]
    for key in sorted(keys):
        lines.append("#: " + " ".join(sorted(keys[key])))
        lines.append("msgid " + quote(key))
        if key.count("{}") == 1:
            lines.append("msgid_plural " + quote(key))
            lines += ['msgstr[0] ""', 'msgstr[1] ""']
        else:
            lines.append('msgstr ""')
        lines.append("")
    out.write_text("\n".join(lines), encoding="utf-8")


if __name__ == "__main__":
    main()
