"""Split C++ source into segments: ('code'|'comment'|'string'|'char'|'include', text)."""
import re

_PREFIX = re.compile(r'(u8|u|U|L)?R?"')


def segments(src):
    out = []
    i = 0
    n = len(src)
    code_start = 0

    def flush(upto):
        if upto > code_start:
            out.append(('code', src[code_start:upto]))

    while i < n:
        c = src[i]
        if c == '/' and i + 1 < n and src[i + 1] == '/':
            flush(i)
            j = src.find('\n', i)
            j = n if j < 0 else j
            out.append(('comment', src[i:j]))
            i = code_start = j
            continue
        if c == '/' and i + 1 < n and src[i + 1] == '*':
            flush(i)
            j = src.find('*/', i + 2)
            j = n if j < 0 else j + 2
            out.append(('comment', src[i:j]))
            i = code_start = j
            continue
        if c == '#' and re.match(r'#\s*include\s*"', src[i:i + 40]) and \
                (i == 0 or src[i - 1] == '\n' or src[max(0, src.rfind('\n', 0, i)):i].strip() == ''):
            flush(i)
            j = src.find('\n', i)
            j = n if j < 0 else j
            out.append(('include', src[i:j]))
            i = code_start = j
            continue
        if c.isdigit() and (i == 0 or not (src[i - 1].isalnum() or src[i - 1] == '_')):
            # pp-number, including digit separators
            j = i + 1
            while j < n and (src[j].isalnum() or src[j] in "_.'" or
                             (src[j] in '+-' and src[j - 1] in 'eEpP')):
                j += 1
            i = j
            continue
        if c.isalpha() or c == '_' or c == '"':
            m = _PREFIX.match(src, i)
            if m and (i == 0 or not (src[i - 1].isalnum() or src[i - 1] == '_')):
                flush(i)
                start = i
                j = m.end()
                if 'R' in m.group(0):
                    p = src.find('(', j)
                    delim = src[j:p]
                    end = src.find(')' + delim + '"', p)
                    j = end + len(delim) + 2
                else:
                    while j < n and src[j] != '"':
                        if src[j] == '\\':
                            j += 1
                        j += 1
                    j += 1
                out.append(('string', src[start:j]))
                i = code_start = j
                continue
            if c != '"':
                j = i
                while j < n and (src[j].isalnum() or src[j] == '_'):
                    j += 1
                i = j
                continue
        if c == "'":
            flush(i)
            j = i + 1
            while j < n and src[j] != "'":
                if src[j] == '\\':
                    j += 1
                j += 1
            j += 1
            out.append(('char', src[i:j]))
            i = code_start = j
            continue
        i += 1
    flush(n)
    return out


IDENT = re.compile(r'[A-Za-z_][A-Za-z0-9_]*')
