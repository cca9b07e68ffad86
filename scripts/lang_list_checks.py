"""Checks of string lists that readers search by position.

check_rtf_keyword_list is called by scripts/make_language_file.py for list
15015 (the RTF control words) before the file is written: the RTF reader
finds a word by binary search over entries 0-679, so those must be lower
case and strictly ascending in UTF-16 code units.
"""

RTF_KEYWORD_COUNT = 680


def _utf16_units(text):
    data = text.encode("utf-16-le")
    return [int.from_bytes(data[i:i + 2], "little") for i in range(0, len(data), 2)]


def check_rtf_keyword_list(entries):
    """Returns an error text, or None when the list is sound."""
    if len(entries) < RTF_KEYWORD_COUNT:
        return f"list 15015 holds {len(entries)} entries; the RTF reader needs {RTF_KEYWORD_COUNT} words"
    previous = None
    for index, word in enumerate(entries[:RTF_KEYWORD_COUNT]):
        if not word:
            return f"list 15015 entry {index} is empty"
        if word != word.lower():
            return f"list 15015 entry {index} ({word!r}) is not lower case"
        units = _utf16_units(word)
        if previous is not None and not previous[1] < units:
            return f"list 15015 entry {index} ({word!r}) does not sort after entry {index - 1} ({previous[0]!r})"
        previous = (word, units)
    return None
