#!/usr/bin/env python3
"""GCC 12 may destroy a temporary of a co_await expression twice (a double free, or a reference
count dropped twice). Every awaited expression must therefore own nothing: a named awaitable,
std::move of one, or one of the waits below whose arguments are plain numbers or pointers.
Prints each offending co_await and exits 1 if there is any."""
import pathlib, re, sys

SAFE_CALLS = re.compile(
    r'^(pf::)?(WaitNextFrame|NextFrame|NextFrameTask|WaitForEndOfFrame|ToMain|ToWorker|'
    r'WaitForSeconds|WaitForSecondsRealtime|CompletionWait)\s*[({]')
NAMED = re.compile(r'^(std::move\()?[A-Za-z_][\w]*((\.|->)[A-Za-z_]\w*)*(\[[\w]+\])?\)?$')
ROOTS = ['platform', 'core', 'server', 'items', 'shop', 'schedule', 'story', 'town', 'adventure',
         'home', 'app', 'localserver', 'tests', 'bench', 'fuzz']

def statements(text):
    for m in re.finditer(r'(?<!operator )\bco_await\b(?!\s*\(\s*\))', text):
        i, depth, start = m.end(), 0, m.end()
        while i < len(text):
            c = text[i]
            if c in '([{': depth += 1
            elif c in ')]}':
                if depth == 0: break
                depth -= 1
            elif c == ';' and depth == 0: break
            i += 1
        yield m.start(), ' '.join(text[start:i].split())

def strip_comments(text):
    text = re.sub(r'/\*.*?\*/', lambda m: re.sub(r'[^\n]', ' ', m.group(0)), text, flags=re.S)
    return re.sub(r'//[^\n]*', '', text)

def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    bad = []
    for folder in ROOTS:
        for path in sorted((root / folder).rglob('*')):
            if path.suffix not in ('.cpp', '.h') or 'build' in path.parts: continue
            text = strip_comments(path.read_text(errors='replace'))
            for pos, expr in statements(text):
                safe_call = SAFE_CALLS.match(expr) and not re.search(r'\[[^\]]*\]\s*(\(|\{)', expr)
                if NAMED.match(expr) or safe_call: continue
                line = text.count('\n', 0, pos) + 1
                bad.append(f'{path.relative_to(root)}:{line}: co_await {expr}')
    for b in bad: print(b)
    if bad:
        print(f'{len(bad)} awaited expression(s) own a temporary: hold the awaitable in a named local first')
        return 1
    return 0

sys.exit(main())
