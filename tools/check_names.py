#!/usr/bin/env python3
"""The names rule of CONVENTIONS.md as a check: our own helpers have English names.

Reads the C++ sources of the app folders, desktop/, platform/, engine/ and tools/ (or the files
given), collects the names they define (types, functions and methods, `k` constants, named lambdas)
and fails on any name with a Spanish word of VOCABULARY that is not one of the components' own
names: those registered in a Describe table (`.field("x", &T::x)`, `.operation`, `.value`,
registry `Add`) and those listed in tools/given_names.txt. A composite name keeps a given name of
two words or more as it is (`SetNumeroMonedas`, `kListaAppsNew`), and a `k` constant may carry its
stored key's own text (`kVidas[] = "VIDAS"`) or the name of the key field it is the default of
(`kComodinTiempo` for `keyComodinTiempo`).

  python3 tools/check_names.py            # every source; exit status 1 and one line per name
  python3 tools/check_names.py FILE...    # only those files (the registered names of every source
                                          # still count)
"""

import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ALLOW_LIST = os.path.join(ROOT, "tools", "given_names.txt")
SKIPPED_FOLDERS = {"tests", "bench", "assets", "docs", "scripts", "cmake"}

# Spanish words our helpers once carried; a defined name with one of them as a word is flagged.
VOCABULARY = set("""
    abre acepta actividad altura anota anotados antes anuncio apertura aplica baraja boton botones
    busca carga cargando categoria celda cero cian cierra clase clave coloca colorea comprobacion
    contenido copia crea creacion cuenta da datos desde descarga dimensiona empieza enlace entrada
    entradas envia escribe espera etiquetas fallido filtro guarda hasta icono idioma inicio juego
    lectura lee lista lugar marca mide mostradas muestra mueve nombrados nombre nombres numero
    oculta orden ordena orientacion otras pantalla partes pasada pedir peticion plantilla pon por
    prepara principio problemas promocion pulsacion recibe reconoce reconocido resumen retraso salir
    segundos sin subsistema suena sufijo sufijos termina texto tiempo tienda tiene tipo tira titulo
    todos tras valor valoracion verde vista
""".split())

REGISTERED = re.compile(r'\.(?:field|operation|value|Add)\s*(?:<[^>;]*>)?\s*\(\s*"([^"]+)"(?:\s*,\s*&?[\w:]*::(\w+))?')
LITERAL = re.compile(r'R"([^(\s]*)\((?:.|\n)*?\)\1"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])+\'')
COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)
KEYWORDS = set("""
    return co_return co_await co_yield else new delete throw case goto sizeof alignof decltype
    typeid static_assert if while for switch catch operator std
""".split())
DEFINITIONS = [
    re.compile(r"\b(?:class|struct|enum(?:\s+class)?|union|using|concept)\s+([A-Za-z_]\w*)"),
    # A function or method: declared after its type, or defined after its class.
    re.compile(r"(?:\b([A-Za-z_]\w*)(?:[\s*&>]+|::~?)|[*&>]\s*)([A-Za-z_]\w*)\s*\("),
    re.compile(r"\b(?:constexpr|const)\b[^;=(){}]*?\b(k[A-Z]\w*)\s*(?:\[[^\]]*\])?\s*[={]"),
    re.compile(r"\bauto\s+([A-Za-z_]\w*)\s*=\s*\["),
]
STORED_KEY = re.compile(r"\b(k[A-Z]\w*)\s*(?:\[\s*\])?\s*=\s*\"(\w+)\"")


def words(name):
    return re.findall(r"[A-Z]+(?![a-z])|[A-Z]?[a-z]+|\d+", name)


def sources(paths):
    if paths:
        return paths
    found = []
    for top in sorted(os.listdir(ROOT)):
        folder = os.path.join(ROOT, top)
        if top.startswith((".", "build")) or top in SKIPPED_FOLDERS or not os.path.isdir(folder):
            continue
        for here, dirs, files in os.walk(folder):
            dirs[:] = sorted(d for d in dirs if not d.startswith((".", "build")))
            found += [os.path.join(here, f) for f in sorted(files) if f.endswith((".h", ".cpp"))]
    return found


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def code_only(text):
    text = COMMENT.sub(" ", text)
    return LITERAL.sub('""', text)


def defined_names(text):
    code = code_only(text)
    names = set()
    for pattern in DEFINITIONS:
        for m in pattern.finditer(code):
            if pattern is DEFINITIONS[1]:
                if m.group(1) in KEYWORDS:
                    continue
                names.add(m.group(2))
            else:
                names.add(m.group(1))
    return names


def allowed_runs(allowed):
    """The given names a composite name may contain: two words or more, and key fields' rests."""
    runs = set()
    for name in allowed:
        runs.add(name)
        if name.startswith("key") and name[3:4].isupper():
            runs.add(name[3:])
    return {r[:1].upper() + r[1:] for r in runs if len(words(r)) >= 2}


def flagged(name, allowed, runs, key_texts):
    if name in allowed or name.lstrip("_") in allowed:
        return False
    if name in key_texts and key_texts[name].lower() == name[1:].lower():
        return False
    rest = name[1:] if re.match(r"k[A-Z]", name) else name
    for run in sorted(runs, key=len, reverse=True):
        rest = rest.replace(run, "_")
        rest = rest.replace(run[:1].lower() + run[1:], "_")
    return any(w.lower() in VOCABULARY for w in words(rest))


def main(argv):
    allowed = {line.strip() for line in read(ALLOW_LIST).splitlines() if line.strip() and not line.startswith("#")}
    every = sources([])
    for path in every:
        for m in REGISTERED.finditer(read(path)):
            allowed.update(n for n in m.groups() if n)
    runs = allowed_runs(allowed)
    checked = sources(argv)
    faults = []
    for path in checked:
        text = read(path)
        key_texts = {m.group(1): m.group(2) for m in STORED_KEY.finditer(text)}
        for m in REGISTERED.finditer(text):
            allowed.update(n for n in m.groups() if n)
        for name in sorted(defined_names(text)):
            if flagged(name, allowed, runs, key_texts):
                faults.append(f"{os.path.relpath(path, ROOT)}: {name}")
    for fault in faults:
        print(f"names: {fault} is a Spanish name that no component gives; name our helper in English "
              f"(a verb for a function), or add a given name to tools/given_names.txt")
    if faults:
        return 1
    print(f"names: {len(checked)} files define only English helpers")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
