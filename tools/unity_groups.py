#!/usr/bin/env python3
"""Sorts a target's sources into unity batches in which no file's local name meets another file.

A unity batch includes its sources into one translation unit, so a name local to a file (in
an anonymous namespace, or `static` at file scope) must not be defined or mentioned by another
file of its batch. The names are read from the text (a declaration's name is taken
generously: more names only make batches smaller), and each source goes into the first batch
where none of its names meets another file's. Prints `<source>;<batch>` pairs as a CMake list.

usage: unity_groups.py <batch size> <prefix> <source>...
"""
import re
import sys

KEYWORDS = {
    "const", "constexpr", "static", "inline", "struct", "class", "enum", "union", "using",
    "typename", "template", "operator", "return", "auto", "void", "bool", "int", "double",
    "char", "long", "unsigned", "short", "float", "signed", "namespace", "extern", "final",
    "override", "noexcept", "thread_local", "if", "for", "while", "switch", "sizeof", "decltype",
}
IDENT = re.compile(r"[A-Za-z_]\w*")


def strip(text):
    """The text without comments, string and character literals or preprocessor lines."""
    text = re.sub(r"//[^\n]*|/\*.*?\*/", " ", text, flags=re.S)
    text = re.sub(r'R"(\w*)\(.*?\)\1"', '""', text, flags=re.S)
    text = re.sub(r'"(?:\\.|[^"\\\n])*"', '""', text)
    text = re.sub(r"'(?:\\.|[^'\\\n])*'", "''", text)
    return re.sub(r"^[ \t]*#(?:[^\n]*\\\n)*[^\n]*", " ", text, flags=re.M)


def declared_name(statement):
    """The name a namespace-scope declaration introduces, or None."""
    statement = re.sub(r"\s+", " ", statement).strip()
    statement = re.sub(r"^template ?<.*?> ?", "", statement)
    m = re.match(r"(?:\w+ )*?(?:struct|class|enum(?: class)?|union) (\w+)", statement)
    if m:
        return m.group(1)
    m = re.match(r"using (\w+) ?=", statement)
    if m:
        return m.group(1)
    if statement.startswith("using ") or statement.startswith("namespace"):
        return None
    head = re.split(r"[(=\[{;:]", statement.replace("::", "@@"), maxsplit=1)[0]
    names = [n for n in IDENT.findall(head.replace("@@", " ")) if n not in KEYWORDS]
    # Upper-case names are macros (TEST, TEST_F) that declare names of their own.
    if not names or names[-1].isupper():
        return None
    return names[-1]


def local_names(path):
    """The file-local names a file defines, and every name it mentions."""
    text = strip(open(path, encoding="utf-8", errors="replace").read())
    names = set()
    scopes = []  # "anon", "named" or "block" per open brace
    statement = ""
    i = 0
    while i < len(text):
        ch = text[i]
        at_namespace_scope = all(s != "block" for s in scopes)
        in_anon = "anon" in scopes
        if ch == "{":
            if at_namespace_scope:
                m = re.search(r"namespace\s*(\w*)\s*$", statement)
                if m:
                    scopes.append("named" if m.group(1) else "anon")
                    statement = ""
                    i += 1
                    continue
                if in_anon or re.match(r"\s*static\b", statement):
                    name = declared_name(statement)
                    if name:
                        names.add(name)
            scopes.append("block")
            statement = ""
        elif ch == "}":
            if scopes:
                scopes.pop()
            statement = ""
        elif ch == ";":
            if at_namespace_scope and (in_anon or re.match(r"\s*(static|constexpr|const)\b", statement)):
                name = declared_name(statement)
                if name:
                    names.add(name)
            statement = ""
        elif at_namespace_scope:
            statement += ch
        i += 1
    return names, set(IDENT.findall(text))


def main():
    size, prefix, sources = int(sys.argv[1]), sys.argv[2], sys.argv[3:]
    # A file's local name must not be mentioned by another file of its batch at all: there it
    # would clash, shadow a local of the same name (-Wshadow) or make a lookup ambiguous.
    batches = []  # [defined names, mentioned names, count]
    pairs = []
    for source in sorted(sources):
        defined, mentioned = local_names(source)
        for index, batch in enumerate(batches):
            if batch[2] < size and not (defined & batch[1]) and not (batch[0] & mentioned):
                break
        else:
            batches.append([set(), set(), 0])
            index = len(batches) - 1
        batches[index][0] |= defined
        batches[index][1] |= mentioned
        batches[index][2] += 1
        pairs += [source, f"{prefix}{index}"]
    print(";".join(pairs), end="")


if __name__ == "__main__":
    main()
