#!/usr/bin/env python3
"""Fills the translation fields of every CambiaIdioma label in the scene and prefab files from the
translation tables assets/i18n/*.json (labels.json and one table per addition, such as
discover_labels.json), keyed by the label's English text (its textEng, or the text of its text
display when textEng is empty). Run it again after editing a scene.

Only CambiaIdioma components' text fields change. A list pop-up's title (the label a `tituloPop` field
points at) is filled like any other label: the commands write their titles into it with all twenty texts
from the same tables (localisation/DisplayTexts), so its English text in the scene must be in them too.
The share label (the one `textoIdiomaShare` points at) keeps only its English text (other fields are
emptied), since the share operation fills all twenty from the shell's share texts. A label whose English
text is all capitals gets the translations in capitals (with the Turkish dotted capital I and Greek
capitals without accents).

Texts written by code (titles, entry prices and kinds) have their entries in assets/i18n/display_texts.json;
the app reads every table at run time and shows English where a table lacks a text.

Usage: tools/apply_translations.py [--check] [--add] [--table table.json ...] [file.json ...]
  default files: assets/scenes/*.json and assets/prefabs/*.json
  --table: the tables to use (repeatable); default: every assets/i18n/*.json
  --check: change nothing; exit 1 when a label has no entry in the tables or its fields differ from
           them (every table is read: labels.json, discover_labels.json, search.json, ...), or when a
           text label whose text is in the tables has no CambiaIdioma, and name it; also when a table
           lacks a language, has an empty text, or has a key that no label, scene value or app source
           uses, naming the table and the key
  --add:   also give a CambiaIdioma to every text label whose text is in the table and that has none
           (the share label gets one with its English text only)

  --share: also fill the shell's twenty share texts (textEspShare ... texUkrShare of IniciandoApp)
           from the entry of its textEngShare

A text label that a component's field points at (by its path, or by a path relative to a template's
root such as "Contenido/NewBadge/Label") is written by that component and needs no CambiaIdioma.
"""

import argparse
import glob
import json
import os
import re
import sys
import unicodedata

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DISPLAY_TYPES = ("Text", "TextMesh", "RichText", "RichTextUI")  # the order the label tries them
CODE_WRITTEN_TITLES = ("textoIdiomaShare",)
# The twenty text fields of a CambiaIdioma, which every table lists as its "fields".
FIELDS = ("textEsp", "textEng", "textChn", "textDeu", "textFra", "textGre", "textIna", "textIta", "textJpn",
          "textKor", "textPol", "texPra", "texPrt", "texRou", "texRus", "texSwe", "texTha", "texTur", "texTwn",
          "texUkr")
# App sources whose string literals count as uses of a table's keys (texts that code shows).
SOURCE_SKIPPED = ("tests", "bench", "tools", "docs", "assets", "scripts", "cmake")


def capitals(text, field):
    if field == "texTur":
        return text.replace("i", "İ").upper()
    if field == "textGre":
        decomposed = unicodedata.normalize("NFD", text.upper())
        return unicodedata.normalize("NFC", decomposed.replace("\u0301", ""))
    return text.upper()


def load_table(paths, problems=None):
    """The merged tables. Each problem (a missing language, an empty text, a key differing from its
    textEng) is appended to `problems` naming the table and the key; without a list it ends the run."""
    def report(message):
        if problems is None:
            sys.exit(f"apply_translations: {message}")
        problems.append(message)

    fields, labels = list(FIELDS), {}
    for path in paths:
        name = os.path.relpath(path, ROOT) if path.startswith(ROOT) else path
        with open(path, encoding="utf-8") as f:
            table = json.load(f)
        table_fields = table.get("fields", [])
        lacking_fields = [field for field in fields if field not in table_fields]
        if lacking_fields:
            report(f"{name}: its fields lack {', '.join(lacking_fields)}")
        unknown_fields = [str(field) for field in table_fields if field not in fields]
        if unknown_fields:
            report(f"{name}: its fields name {', '.join(unknown_fields)}, which no CambiaIdioma has")
        for english, texts in table.get("labels", {}).items():
            missing = [field for field in fields if field not in texts]
            empty = [field for field in fields
                     if field in texts and (not isinstance(texts[field], str) or not texts[field].strip())]
            if missing:
                report(f"{name}: entry {english!r} has no text for {', '.join(missing)} (a missing language)")
            if empty:
                report(f"{name}: entry {english!r} has an empty text (or no text) in {', '.join(empty)}")
            if texts.get("textEng") not in (english, None):
                report(f"{name}: entry {english!r} has a textEng that differs from its key")
            texts = {field: texts.get(field, "") for field in fields}
            texts["textEng"] = english
            if english in labels and labels[english] != texts:
                report(f"{name}: entry {english!r} is in another table with other texts")
            labels[english] = texts
    folded = {}
    for english in labels:
        folded.setdefault(english.casefold(), english)
    return fields, labels, folded


def source_literals():
    """Every string literal of the app's C++ sources: the texts code may show."""
    literal = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
    found = set()
    for folder, dirs, files in os.walk(ROOT):
        if folder == ROOT:
            dirs[:] = [d for d in dirs if d not in SOURCE_SKIPPED and not d.startswith((".", "build"))]
        for file in files:
            if file.endswith((".cpp", ".h")):
                with open(os.path.join(folder, file), encoding="utf-8", errors="replace") as f:
                    found.update(literal.findall(f.read()))
    return found


def document_texts(paths):
    """Every text value of the scene and template documents (labels, fields that code shows)."""
    found = set()

    def collect(value):
        if isinstance(value, str):
            found.add(value)
        elif isinstance(value, dict):
            for item in value.values():
                collect(item)
        elif isinstance(value, list):
            for item in value:
                collect(item)
    for path in paths:
        with open(path, encoding="utf-8") as f:
            collect(json.load(f))
    return found


def unknown_keys(tables, documents):
    """Keys of the tables that no scene text and no string literal of the app uses, exactly or in
    another case, each named with its table."""
    used = {text.casefold() for text in document_texts(documents) | source_literals()}
    found = []
    for path in tables:
        with open(path, encoding="utf-8") as f:
            keys = json.load(f).get("labels", {})
        name = os.path.relpath(path, ROOT) if path.startswith(ROOT) else path
        found.extend(f"{name}: unknown key {english!r} (no label, scene value or app source uses it)"
                     for english in keys if english.casefold() not in used)
    return found


def walk(objects, parent_path, visit):
    """Calls visit(path, object) for every object, depth first; paths as the scene files write them."""
    names = [o.get("name", "") for o in objects]
    for obj in objects:
        name = obj.get("name", "")
        if names.count(name) > 1:
            index = [i for i, o in enumerate(objects) if o.get("name", "") == name].index(objects.index(obj))
            name = f"{name}[{index}]"
        path = f"{parent_path}/{name}"
        visit(path, obj)
        walk(obj.get("children", []), path, visit)


def roots_of(document):
    if "objects" in document:
        return document["objects"]
    if "root" in document:
        return [document["root"]]
    return []


def code_written_paths(document):
    """Object paths of the labels whose English text is set by code."""
    paths = set()

    def visit(_path, obj):
        for component in obj.get("components", []):
            for name, value in component.get("fields", {}).items():
                if name in CODE_WRITTEN_TITLES:
                    target = value.get("path") if isinstance(value, dict) else value
                    if isinstance(target, str):
                        paths.add(target)
    walk(roots_of(document), "", visit)
    return paths


def english_of(obj, fields):
    if fields.get("textEng"):
        return fields["textEng"]
    for component in obj.get("components", []):
        if component.get("type") in DISPLAY_TYPES:
            return component.get("fields", {}).get("text", "")
    return ""


def translations_for(english, labels, folded, names):
    if english in labels:
        return {name: labels[english][name] for name in names}
    key = folded.get(english.casefold())
    if key is None:
        return None
    base = labels[key]
    upper = english.isupper()
    return {name: capitals(base[name], name) if upper else base[name] for name in names}


def switched_targets(document):
    """Object paths that some CambiaIdioma writes into through its objetoTexto."""
    paths = set()

    def visit(_path, obj):
        for component in obj.get("components", []):
            if component.get("type") == "CambiaIdioma":
                target = component.get("fields", {}).get("objetoTexto")
                if isinstance(target, str):
                    paths.add(target)
    walk(roots_of(document), "", visit)
    return paths


def referenced_paths(paths):
    """Every object path that a component field of these files names (absolute or template-relative)."""
    found = set()

    def collect(value):
        if isinstance(value, dict):
            value = value.get("path")
        if isinstance(value, str) and value and not value.startswith(("http:", "https:", "file:", "#")):
            found.add(value)
        elif isinstance(value, list):
            for item in value:
                collect(item)

    for path in paths:
        with open(path, encoding="utf-8") as f:
            document = json.load(f)

        def visit(_path, obj):
            for component in obj.get("components", []):
                if component.get("type") == "CambiaIdioma":
                    continue
                for value in component.get("fields", {}).values():
                    collect(value)
        walk(roots_of(document), "", visit)
    return found


def written_by_code(obj_path, references):
    return any(obj_path == r or (not r.startswith("/") and obj_path.endswith("/" + r)) for r in references)


def unswitched(document, labels, folded, titles, references):
    """Paths and English texts of the text labels with a table entry (or code-written titles) lacking a
    CambiaIdioma, leaving out those that a component writes."""
    targets = switched_targets(document)
    found = []

    def visit(obj_path, obj):
        components = obj.get("components", [])
        if obj_path in targets or any(c.get("type") == "CambiaIdioma" for c in components):
            return
        english = english_of(obj, {})
        if not english:
            return
        if obj_path in titles or ((english in labels or english.casefold() in folded) and
                                  not written_by_code(obj_path, references)):
            found.append((obj_path, obj, english))
    walk(roots_of(document), "", visit)
    return found


def add_missing(document, labels, folded, titles, references):
    """Gives a CambiaIdioma to each text label with a table entry (or a code-written title) lacking one."""
    added = []
    for obj_path, obj, english in unswitched(document, labels, folded, titles, references):
        obj.setdefault("components", []).append({"type": "CambiaIdioma", "fields": {"textEng": english}})
        added.append(obj_path)
    return added


def fill_share_texts(document, names, labels, folded, report):
    """The shell's share texts: the same table, field names with a "Share" suffix."""
    def visit(obj_path, obj):
        for component in obj.get("components", []):
            fields = component.get("fields", {})
            english = fields.get("textEngShare")
            if component.get("type") != "IniciandoApp" or not english:
                continue
            texts = translations_for(english, labels, folded, names)
            if texts is None:
                report["unmatched"].append(f"{obj_path} (share text): {english!r}")
                continue
            texts["textEng"] = english
            if any(fields.get(name + "Share") != texts[name] for name in names):
                report["stale"].append(obj_path + " (share texts)")
                for name in names:
                    fields[name + "Share"] = texts[name]
    walk(roots_of(document), "", visit)


def process(path, table, check, add, share=False, references=frozenset()):
    names, labels, folded = table
    with open(path, encoding="utf-8") as f:
        document = json.load(f)
    skipped_paths = code_written_paths(document)
    report = {"filled": 0, "titles": 0, "unmatched": [], "stale": [], "unswitched": []}
    if add:
        report["stale"].extend(add_missing(document, labels, folded, skipped_paths, references))
    else:
        report["unswitched"] = [f"{p}: {english!r}"
                                for p, _obj, english in unswitched(document, labels, folded, skipped_paths, references)]

    def visit(obj_path, obj):
        for component in obj.get("components", []):
            if component.get("type") != "CambiaIdioma":
                continue
            fields = component.setdefault("fields", {})
            if obj_path in skipped_paths:
                # English only: a translation here would hide every title the commands write.
                report["titles"] += 1
                if any(fields.get(name) for name in names if name != "textEng"):
                    for name in names:
                        if name != "textEng":
                            fields[name] = ""
                    if obj_path not in report["stale"]:
                        report["stale"].append(obj_path)
                continue
            english = english_of(obj, fields)
            if not english:
                continue
            texts = translations_for(english, labels, folded, names)
            if texts is None:
                report["unmatched"].append(f"{obj_path}: {english!r}")
                continue
            texts["textEng"] = english
            if any(fields.get(name) != texts[name] for name in names):
                if obj_path not in report["stale"]:
                    report["stale"].append(obj_path)
                for name in names:
                    fields[name] = texts[name]
            report["filled"] += 1
    walk(roots_of(document), "", visit)
    if share:
        fill_share_texts(document, names, labels, folded, report)

    if report["stale"] and not check:
        with open(path, "w", encoding="utf-8") as f:
            json.dump(document, f, ensure_ascii=False, indent=2)
            f.write("\n")
    return report


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("files", nargs="*")
    parser.add_argument("--table", action="append")
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--add", action="store_true")
    parser.add_argument("--share", action="store_true")
    args = parser.parse_args()
    documents = sorted(glob.glob(os.path.join(ROOT, "assets", "scenes", "*.json")) +
                       glob.glob(os.path.join(ROOT, "assets", "prefabs", "*.json")))
    files = args.files or documents
    tables = args.table or sorted(glob.glob(os.path.join(ROOT, "assets", "i18n", "*.json")))
    problems = []
    table = load_table(tables, problems)
    if args.check:
        problems.extend(unknown_keys(tables, sorted(set(documents) | set(files))))
    for line in problems:
        print(f"table {line}")
    if problems and not args.check:
        return 1
    failed = bool(problems)
    # A template's labels are written by components of the scene that copies it, so every file counts.
    references = referenced_paths(sorted(set(documents) | set(files)))
    for path in files:
        report = process(path, table, args.check, args.add, args.share, references)
        verb = "would change" if args.check else "changed"
        print(f"{os.path.relpath(path, ROOT)}: {report['filled']} labels translated, {len(report['stale'])} {verb}, "
              f"{report['titles']} code-written titles left English-only")
        for line in report["unmatched"]:
            print(f"  no translation for {line}")
        if args.check:
            for line in report["stale"]:
                print(f"  differs from the tables: {line}")
            for line in report["unswitched"]:
                print(f"  no switcher for {line} (add one with --add)")
        failed = failed or bool(report["unmatched"]) or (args.check and bool(report["stale"] or report["unswitched"]))
    return 1 if failed and args.check else 0


if __name__ == "__main__":
    sys.exit(main())
