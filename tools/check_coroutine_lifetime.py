#!/usr/bin/env python3
"""Lists each co_await in a member coroutine after which the object is
touched before its lifetime is checked.

A route can close while its request is in flight: when the coroutine
resumes, `this` may be gone. So after every co_await a member coroutine
must check its QPointer guard (`QPointer<C> self(this)`, then
`if (!self) co_return;`) before it touches a member, and must await into a
local instead of straight into a member (`m_x = co_await f();` writes the
member after the resume, before any check).

Every class's member coroutines are checked, QObjects or not. A "touch"
is a data member (m_name, or a member of the class or of its bases by any
other name that no local or parameter hides), a call of one of the
class's own methods or of its bases' (Qt's QObject and model methods
included), an unqualified Q_EMIT, or `this`, met on the way from the
resume point to the next lifetime check (a positive `if (self)` guards its
own branch). A coroutine that holds its object with `shared_from_this()`
before the await keeps it alive: nothing after it is reported. Nor is
anything of a class that is the program's one instance (`static C
&instance()`), or that a comment says is kept alive while its coroutines
run: `lifetime-ok:` on its declaration's line or the one before, or
`lifetime-ok(ClassName):` anywhere (beside its coroutines' definitions). The scan
is lexical and errs on the side of reporting; a line that is right as it
stands says why with a `lifetime-ok:` comment.

With --expect, the findings must be exactly the lines of the given files
that carry an `expect-finding` comment (the checker's own test cases).

Usage: check_coroutine_lifetime.py [--expect] DIR_OR_FILE...
"""

import os
import re
import sys

IDENT = re.compile(r"[A-Za-z_]\w*")
KEYWORDS = {
    "if", "else", "for", "while", "do", "switch", "case", "return", "co_return", "co_await",
    "sizeof", "static_cast", "const_cast", "reinterpret_cast", "dynamic_cast", "new", "delete",
}


def strip(text):
    """Comments and literals become spaces (lengths and newlines kept);
    a `lifetime-ok:` comment leaves the marker `@OK@` on its line."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            comment = text[i:j]
            blank = " " * len(comment)
            if "lifetime-ok:" in comment:
                blank = "@OK@" + blank[4:]
            out.append(blank)
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c == 'R' and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == '_')):
            k = text.find("(", i)
            delim = ")" + text[i + 2:k] + '"'
            j = text.find(delim, k)
            j = n if j < 0 else j + len(delim)
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            j = min(n, j + 1)
            out.append(c + " " * (j - i - 2) + c if j - i >= 2 else c)
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


def match_close(s, i):
    """Index just past the bracket that closes the one at s[i]."""
    pairs = {"(": ")", "[": "]", "{": "}"}
    stack = [pairs[s[i]]]
    j = i + 1
    while j < len(s) and stack:
        c = s[j]
        if c in pairs:
            stack.append(pairs[c])
        elif c in ")]}":
            if c == stack[-1]:
                stack.pop()
            else:
                return len(s)
        j += 1
    return j


def skip_ws(s, i):
    while i < len(s) and s[i].isspace():
        i += 1
    return i


def word_at(s, i):
    m = IDENT.match(s, i)
    return m.group(0) if m else None


# Methods a QObject (or a Qt item model) has from Qt's own classes.
QT_BASE_METHODS = {
    "deleteLater", "setParent", "setProperty", "property", "setObjectName", "blockSignals",
    "beginResetModel", "endResetModel", "beginInsertRows", "endInsertRows", "beginRemoveRows",
    "endRemoveRows", "beginMoveRows", "endMoveRows",
}
# Classes whose objects outlive their coroutines by construction.
exempt = set()
# Words that start a statement which declares no data member.
NOT_MEMBER = {
    "using", "typedef", "friend", "static", "enum", "class", "struct", "union", "template",
    "return", "namespace", "constexpr", "inline", "virtual", "explicit", "operator",
}


def strip_templates(text):
    """Template arguments removed (nested ones too), so that a `(` in
    them does not look like a function's."""
    out, depth = [], 0
    for c in text:
        if c == "<":
            depth += 1
        elif c == ">" and depth:
            depth -= 1
        elif depth == 0:
            out.append(c)
    return "".join(out)


def data_members(body):
    """Names of the data members declared at the top level of a class body."""
    names = set()
    segment = []
    i, n = 0, len(body)
    while i < n:
        c = body[i]
        if c in "([":
            j = match_close(body, i)
            segment.append(body[i:j])
            i = j
            continue
        if c == "{":
            j = match_close(body, i)
            head = strip_templates("".join(segment))
            if "(" in head.split("=")[0] or re.match(r"\s*(?:enum|class|struct|union|namespace)\b", head):
                # A function's body or a nested type: no member here.
                segment = []
                i = j
                k = skip_ws(body, i)
                if k < n and body[k] == ";":
                    i = k + 1
                continue
            segment.append(body[i:j])
            i = j
            continue
        if c == ";" or c == "}":
            name = member_name("".join(segment))
            if name:
                names.add(name)
            segment = []
            i += 1
            continue
        segment.append(c)
        i += 1
    return names


def member_name(statement):
    text = statement.strip()
    # Access labels and macros without a semicolon before the declaration.
    while True:
        m = re.match(r"(?:public|private|protected|signals|Q_SIGNALS|Q_SLOTS|slots)(?:\s+(?:slots|Q_SLOTS))?\s*:(?!:)\s*", text)
        if not m:
            m = re.match(r"[A-Z][A-Z0-9_]+\b\s*(?:\([^()]*(?:\([^()]*\)[^()]*)*\))?\s*", text)
        if not m or not m.group(0):
            break
        text = text[m.end():]
    if not text or not (text[0].isalpha() or text[0] == "_"):
        return None
    if word_at(text, 0) in NOT_MEMBER:
        return None
    flat = strip_templates(text)
    declarator = re.split(r"[={\[]", flat, maxsplit=1)[0]
    if "(" in declarator or ":" in declarator.replace("::", ""):
        return None  # a function, a bit-field or anything else
    words = IDENT.findall(declarator)
    if len(words) < 2:
        return None
    return words[-1]


def class_methods(sources):
    """Method names per class: from `C::name(` definitions and from the
    bodies of `class C` declarations; its data members; its bases; and the
    classes that are QObjects."""
    methods = {}
    qobjects = set()
    members = {}
    bases = {}
    global exempt
    for text in sources.values():
        for m in re.finditer(r"\b(\w+)::(~?\w+)\s*\(", text):
            methods.setdefault(m.group(1), set()).add(m.group(2))
        for m in re.finditer(r"\b(?:class|struct)\s+(\w+)\b([^;{]*)\{", text):
            body_start = m.end() - 1
            body_end = match_close(text, body_start)
            body = text[body_start + 1:body_end - 1]
            heading = strip_templates(m.group(2))
            if ":" in heading.replace("::", ""):
                listed = heading.split(":", 1)[1] if "::" not in heading.split(":", 1)[0] else heading
                for base in listed.split(","):
                    words = IDENT.findall(base)
                    words = [w for w in words if w not in ("public", "private", "protected", "virtual", "final")]
                    if words:
                        bases.setdefault(m.group(1), set()).add(words[-1])
            members.setdefault(m.group(1), set()).update(data_members(body))
            # Kept alive by its owner while its coroutines run, as a comment
            # on the declaration says, or the program's one instance.
            line_start = text.rfind("\n", 0, text.rfind("\n", 0, m.start()))
            if "@OK@" in text[line_start + 1:m.start()] or re.search(
                    r"\bstatic\s+" + m.group(1) + r"\s*&\s*instance\s*\(", body):
                exempt.add(m.group(1))
            if re.search(r"\bQ_OBJECT\b", body):
                qobjects.add(m.group(1))
            depth = 0
            names = methods.setdefault(m.group(1), set())
            for t in re.finditer(r"[{}()]|\b(~?\w+)\s*\(", body):
                tok = t.group(0)
                if t.group(1) is None:
                    depth += 1 if tok in "{(" else -1
                    continue
                depth += 1
                if depth != 1 or t.group(1) in KEYWORDS:
                    continue
                # A declaration, not an initialiser's call (x = f(...)).
                before = body[:t.start()].rstrip()
                if before and before[-1] in "=(,{<":
                    continue
                names.add(t.group(1))
    for names in methods.values():
        names.difference_update({"Q_PROPERTY", "Q_INVOKABLE", "Q_ENUM", "Q_OBJECT", "QML_ELEMENT",
                                 "QML_UNCREATABLE", "QML_SINGLETON", "Q_SIGNALS", "Q_DISABLE_COPY"})

    def ancestry(cls, seen=None):
        seen = seen if seen is not None else set()
        for base in bases.get(cls, ()):
            if base not in seen:
                seen.add(base)
                ancestry(base, seen)
        return seen

    widened_methods, widened_members, widened_qobjects = {}, {}, set(qobjects)
    for cls in set(methods) | set(members) | set(bases):
        line = {cls} | ancestry(cls)
        if line & qobjects or line & {"QObject", "QAbstractListModel", "QAbstractItemModel"}:
            widened_qobjects.add(cls)
        widened_methods[cls] = set().union(*(methods.get(c, set()) for c in line))
        widened_members[cls] = set().union(*(members.get(c, set()) for c in line))
        if cls in widened_qobjects:
            widened_methods[cls] |= QT_BASE_METHODS
    return widened_methods, widened_qobjects, widened_members


def member_functions(text):
    """(class, method, body_start, body_end) of each member function defined."""
    for m in re.finditer(r"\b(\w+)::(~?\w+)\s*\(", text):
        # Only definitions at namespace level: the name starts a line's
        # declaration (return type before it on the same line).
        line_start = text.rfind("\n", 0, m.start()) + 1
        if text[line_start:line_start + 1].isspace():
            continue
        close = match_close(text, m.end() - 1)
        j = skip_ws(text, close)
        # Qualifiers and a trailing return type, up to the body.
        while j < len(text) and text[j] not in "{;:=":
            j += 1
        if j >= len(text) or text[j] != "{":
            continue
        yield m.group(1), m.group(2), j, match_close(text, j)


def await_end(s, i):
    """Index past the operand of the co_await at s[i] (a unary expression)."""
    j = skip_ws(s, i + len("co_await"))
    if j < len(s) and s[j] == "(":
        j = match_close(s, j)
    while j < len(s):
        k = skip_ws(s, j)
        if k < len(s) and s[k] in "([":
            j = match_close(s, k)
        elif s.startswith("::", k) or s.startswith("->", k):
            j = k + 2
        elif k < len(s) and s[k] == ".":
            j = k + 1
        elif k < len(s) and (s[k].isalnum() or s[k] == "_") and (j == i or s[j - 1] in ":.>" or j == skip_ws(s, i + 8)):
            w = word_at(s, k)
            j = k + len(w)
            # Template arguments right after a name: f<T>(...).
            if j < len(s) and s[j] == "<":
                depth, q = 0, j
                while q < len(s):
                    if s[q] == "<":
                        depth += 1
                    elif s[q] == ">":
                        depth -= 1
                        if depth == 0:
                            break
                    elif s[q] in ";{}":
                        break
                    q += 1
                if q < len(s) and s[q] == ">" and skip_ws(s, q + 1) < len(s) and s[skip_ws(s, q + 1)] == "(":
                    j = q + 1
        else:
            break
    return j


def statement_start(s, i, lo):
    """Start of the statement that holds s[i] (after ; { or } at its level),
    with leading control headers (if (...), else, for (...)) skipped."""
    depth = 0
    j = i - 1
    while j > lo:
        c = s[j]
        if c in ")]":
            depth += 1
        elif c in "([":
            if depth == 0:
                # The co_await sits in a condition or an argument list: the
                # statement starts there.
                return j + 1
            depth -= 1
        elif depth == 0 and c in ";{}":
            break
        j -= 1
    j += 1
    while True:
        j = skip_ws(s, j)
        w = word_at(s, j)
        if w in ("if", "for", "while", "switch"):
            k = skip_ws(s, j + len(w))
            if k < len(s) and s[k] == "(" and match_close(s, k) <= i:
                j = match_close(s, k)
                continue
            return j
        if w in ("else", "do"):
            j += len(w)
            continue
        if w in ("case", "default"):
            colon = re.compile(r"(?<!:):(?!:)").search(s, j)
            if colon and colon.start() < i:
                j = colon.end()
                continue
        return j


def skip_statement(s, i):
    """Index past the statement that starts at s[i]."""
    i = skip_ws(s, i)
    if i >= len(s):
        return i
    if s[i] == "{":
        return match_close(s, i)
    w = word_at(s, i)
    if w in ("if", "for", "while", "switch"):
        k = skip_ws(s, i + len(w))
        if k < len(s) and s[k] == "(":
            k = skip_statement(s, match_close(s, k))
            if w == "if":
                e = skip_ws(s, k)
                if word_at(s, e) == "else":
                    k = skip_statement(s, e + 4)
            return k
    depth = 0
    j = i
    while j < len(s):
        c = s[j]
        if c in "([{":
            j = match_close(s, j)
            continue
        if c == ";":
            return j + 1
        if c == "}":
            return j
        j += 1
    return j


class Scanner:
    def __init__(self, cls, methods, guards, members=()):
        self.methods = methods
        self.guards = guards
        names = "|".join(map(re.escape, sorted(methods))) or "(?!)"
        fields = "|".join(map(re.escape, sorted(members))) or "(?!)"
        self.touch = re.compile(
            r"(?<![\w.>:])(m_\w+)\b"
            r"|(?<![\w.>:~])(" + fields + r")\b(?!\s*\()"
            r"|(?<![\w.>:])(this)\b"
            r"|\b(?:Q_EMIT|emit)\s+(?!\w+\s*(?:->|\.))(\w+)"
            r"|(?<![\w.>:~])(" + names + r")\s*\(")

    def first_touch(self, s):
        m = self.touch.search(s)
        if not m:
            return None
        return m.start(), next(g for g in m.groups() if g)

    def check_if(self, s, i):
        """For `if (` at s[i]: 'stop' when it checks a guard's absence,
        'guarded' when its branch runs only with the guard alive."""
        k = skip_ws(s, i + 2)
        if k >= len(s) or s[k] != "(":
            return None
        cond = s[k + 1:match_close(s, k) - 1]
        for g in self.guards:
            if re.search(r"!\s*" + g + r"\b(?!\s*(?:->|\.))|\b" + g + r"\s*(?:\.isNull\(\)|==\s*nullptr)", cond):
                return "stop"
            # `self && ...` or `... && self`: the branch runs only with it.
            operands = [o.strip() for o in cond.split("&&")]
            if "||" not in cond and g in operands:
                return "guarded"
        return None

    def scan(self, s, i, end):
        """Walks from s[i] as control flows, to the first lifetime check or
        touch; returns the touch (position, name) or None."""
        while i < end:
            m = re.compile(r"[{}]|\b(?:if|co_return|else|break|continue)\b|@OK@").search(s, i, end)
            segment_end = m.start() if m else end
            t = self.first_touch(s[i:segment_end])
            if t:
                return i + t[0], t[1]
            if not m:
                return None
            tok = m.group(0)
            if tok == "@OK@":
                return None
            if tok == "co_return":
                # The rest of the co_return's expression runs too.
                stop = skip_statement(s, m.start())
                t = self.first_touch(s[m.end():stop])
                return (m.end() + t[0], t[1]) if t else None
            if tok == "if":
                verdict = self.check_if(s, m.start())
                if verdict == "stop":
                    return None
                if verdict == "guarded":
                    k = skip_ws(s, m.end())
                    i = skip_statement(s, match_close(s, k))
                    continue
                i = m.end()
                continue
            if tok in ("break", "continue"):
                # On to the end of the switch or loop it leaves.
                block = self.enclosing(s, m.start(), tok)
                if block is None:
                    return None
                header = self.loop_header(s, block[0])
                if header:
                    t = self.first_touch(s[header[0]:header[1]])
                    if t:
                        return header[0] + t[0], t[1]
                i = block[1]
                if tok == "continue":
                    return None
                continue
            if tok == "else":
                # Reached by falling through: the other branch ran, not this one.
                i = skip_statement(s, m.end())
                continue
            if tok == "{":
                # A lambda's body does not run here.
                before = s[max(0, m.start() - 200):m.start()]
                if re.search(r"\]\s*(\([^()]*\))?\s*(mutable\s*)?(->\s*[\w:<>, ]+)?\s*$", before):
                    i = match_close(s, m.start())
                    continue
                i = m.end()
                continue
            # "}": leaving a block.
            opening = self.opening(s, m.start())
            after = skip_ws(s, m.end())
            if after < len(s) and s[after] in "),;(":
                return None  # the end of a lambda's body or an initialiser
            header = self.loop_header(s, opening)
            if header:
                t = self.first_touch(s[header[0]:header[1]])
                if t:
                    return header[0] + t[0], t[1]
            i = m.end()
        return None

    @staticmethod
    def opening(s, close, inner=False):
        """The `{` matching the `}` at s[close]; with inner, the `{` of the
        block that holds s[close]."""
        depth = 1 if inner else 0
        j = close
        while j >= 0:
            if s[j] == "}":
                depth += 1
            elif s[j] == "{":
                depth -= 1
                if depth == 0:
                    return j
            j -= 1
        return None if inner else 0

    def enclosing(self, s, i, tok):
        """(open, past close) of the innermost switch (for break) or loop
        block around s[i]."""
        j = i
        while j > 0:
            j = self.opening(s, j - 1, inner=True)
            if j is None:
                return None
            head = s[max(0, j - 300):j]
            kinds = r"(for|while)" if tok == "continue" else r"(for|while|switch)"
            hm = re.search(kinds + r"\s*\((?:[^()]|\([^()]*\))*\)\s*$", head)
            if hm:
                return j, match_close(s, j)
            if re.search(r"\bdo\s*$", head):
                return j, match_close(s, j)
        return None

    @staticmethod
    def loop_header(s, brace):
        j = brace - 1
        while j >= 0 and s[j].isspace():
            j -= 1
        if j < 0 or s[j] != ")":
            return None
        depth = 0
        while j >= 0:
            if s[j] == ")":
                depth += 1
            elif s[j] == "(":
                depth -= 1
                if depth == 0:
                    break
            j -= 1
        k = j - 1
        while k >= 0 and s[k].isspace():
            k -= 1
        w = re.search(r"(\w+)$", s[:k + 1])
        if w and w.group(1) in ("for", "while"):
            return j, brace
        return None


def lambda_body_around(s, pos, start, end):
    """(open, close) of the innermost lambda body inside [start, end) that
    holds s[pos], or None."""
    j = pos
    while True:
        j = Scanner.opening(s, j - 1, inner=True)
        if j is None or j <= start:
            return None
        before = s[max(0, j - 300):j]
        if re.search(r"\]\s*(\((?:[^()]|\([^()]*\))*\))?\s*(mutable\s*)?(->\s*[\w:<>, ]+)?\s*$", before):
            return j, match_close(s, j)


# A local or a parameter: a type (or auto) right before the name.
DECLARED = re.compile(
    r"(?:(?<![\w.>:])(?!(?:return|co_return|co_await|co_yield|else|case|new|delete|throw|goto)\b)"
    r"[\w:]+(?:<[^;{}]*?>)?|\bauto)[\s&*]+(\w+)\s*(?=[=;{(\[,:)])")
HOLDS = re.compile(r"\b(?:this->)?shared_from_this\s*\(\s*\)")


def local_names(signature, body):
    return {m.group(1) for m in DECLARED.finditer(signature + " " + body)}


def check_file(path, text, methods, qobjects, members=None):
    findings = []
    s = strip(text)
    members = members or {}
    for cls, name, start, end in member_functions(s):
        if cls in exempt:
            continue
        body = s[start:end]
        if "co_await" not in body:
            continue
        signature = s[s.rfind("\n", 0, start) + 1:start]
        # A data member by another name than m_..., unless a local hides it.
        fields = {f for f in members.get(cls, set()) if not f.startswith("m_")}
        fields -= local_names(signature, body)
        # Held by a strong reference from here on: alive until the end.
        hold = HOLDS.search(body)
        held_from = start + hold.start() if hold else None
        guards = set(re.findall(r"QPointer(?:<\s*\w+(?:::\w+)*\s*>)?\s+(\w+)\s*(?:\(\s*this\s*\)|\{\s*this\s*\}|=\s*this\b)", body))
        guards |= set(re.findall(r"(\w+)\s*=\s*QPointer(?:<[^>]*>)?\s*\(\s*this\s*\)", body))
        # A guard of this class handed to a lambda as its parameter.
        guards |= set(re.findall(r"QPointer<\s*(?:\w+::)*" + cls + r"\s*>\s+(\w+)\s*[,)]", body))
        scanner = Scanner(cls, methods.get(cls, set()), guards, fields)
        for a in re.finditer(r"\bco_await\b", body):
            pos = start + a.start()
            if held_from is not None and held_from < pos:
                continue
            line = s.count("\n", 0, pos) + 1
            line_text = s[s.rfind("\n", 0, pos) + 1:s.find("\n", pos)]
            if "@OK@" in line_text:
                continue
            # Written after the resume: the target of `x = co_await ...`.
            stmt = statement_start(s, pos, start)
            prefix = s[stmt:pos]
            if re.match(r"\s*co_return\b", prefix):
                continue  # nothing of this coroutine runs after it
            scope_end = end - 1
            lam = lambda_body_around(s, pos, start, end)
            if lam:
                scope_end = lam[1] - 1
            hit = scanner.first_touch(prefix)
            if hit:
                findings.append((path, line, cls, name, hit[1], line))
                continue
            hit = scanner.scan(s, await_end(s, pos), scope_end)
            if hit:
                findings.append((path, line, cls, name, hit[1], s.count("\n", 0, hit[0]) + 1))
    return findings


def sources_under(paths):
    for root in paths:
        if os.path.isfile(root):
            yield root
            continue
        for base, _dirs, files in os.walk(root):
            for f in sorted(files):
                if f.endswith((".cpp", ".h")):
                    yield os.path.join(base, f)


def main(argv):
    expect = "--expect" in argv
    paths = [a for a in argv[1:] if a != "--expect"]
    if not paths:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    sources = {}
    for path in sources_under(paths):
        with open(path, encoding="utf-8", errors="replace") as f:
            sources[path] = f.read()
    stripped = {p: strip(t) for p, t in sources.items()}
    methods, qobjects, members = class_methods(stripped)
    for text in sources.values():
        exempt.update(re.findall(r"lifetime-ok\((\w+)\):", text))
    findings = []
    for path in sorted(sources):
        findings += check_file(path, sources[path], methods, qobjects, members)
    for path, line, cls, name, what, at in findings:
        print(f"{path}:{line}: {cls}::{name}: after this co_await, '{what}' (line {at}) "
              f"is touched before the lifetime check")
    print(f"{len(findings)} finding(s) in {len(sources)} file(s)")
    if expect:
        wanted = {(p, n + 1) for p, t in sources.items()
                  for n, l in enumerate(t.splitlines()) if "expect-finding" in l}
        found = {(f[0], f[1]) for f in findings}
        for p, n in sorted(wanted - found):
            print(f"{p}:{n}: expected a finding here, none reported")
        for p, n in sorted(found - wanted):
            print(f"{p}:{n}: reported, but not expected")
        return 0 if wanted == found else 1
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
