#!/bin/bash
# Documents at the layout's page limit (4,090 pages) or near it, made here:
# tables of 200,000 rows (RTF, and HTML of five cells a row), 200,000 empty
# paragraphs (RTF and HTML), a word of 16 MB (RTF), a word of 1 MB in a
# narrow cell and lists nested 100,000 deep (HTML). Each is opened, laid
# out to its end and painted at 24 dpi in a process of its own, as the
# fuzz run's document stages do; the script prints the pages, the times of
# the three steps (clock and processor) and the milliseconds a page.
#
#   scripts/page_limit_bench.sh [FOLDER]   (default build/x86_64/test-output/page_limit)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
folder=${1:-$root/build/x86_64/test-output/page_limit}
driver="$root/build/x86_64/tests/fuzz/fuzz_driver.exe"
[ -f "$driver" ] || { echo "no $driver: build the x86_64 tree first" >&2; exit 2; }
mkdir -p "$folder"
python3 - "$folder" <<'PY'
import os, sys
folder = sys.argv[1]
def write(name, text):
    path = os.path.join(folder, name)
    if not os.path.exists(path):
        with open(path, 'w') as f:
            f.write(text)
write('rtf_rows_200000.rtf', '{\\rtf1\\ansi ' + '\\trowd\\cellx3000\\cellx6000 row\\cell x\\cell\\row ' * 200000 + '}')
write('html_rows_200000.html', '<html><body><table border=1>' + ''.join(
    '<tr><td>row %d</td><td>a</td><td>b</td><td>c</td><td>d</td></tr>' % i for i in range(200000)) + '</table></body></html>')
write('rtf_empty_paragraphs_200000.rtf', '{\\rtf1\\ansi ' + '\\par ' * 200000 + '}')
write('html_empty_paragraphs_200000.html', '<html><body>' + '<p>&nbsp;</p>' * 200000 + '</body></html>')
write('rtf_word_16mb.rtf', '{\\rtf1\\ansi ' + 'a' * 16000000 + '\\par}')
write('html_word_in_cell_1mb.html', '<html><body><table><tr><td width=60>' + 'a' * 1000000 + '</td></tr></table></body></html>')
write('html_lists_nested_100000.html', '<html><body>' + '<ul><li>x' * 100000 + '</body></html>')
PY
for file in "$folder"/*; do
  case "$file" in *.rtf) reader=rtf ;; *.html) reader=html ;; *) continue ;; esac
  line=$("$root/scripts/wine-run.sh" "$driver" one "$reader" "$file" 2>/dev/null | tail -1)
  # "html: 4090 pages, 4090 painted (load 1232 ms (cpu 1150), layout ..., paint ...), 19691 ms"
  echo "$line" | python3 -c '
import re, sys
line = sys.stdin.read().strip()
name = sys.argv[1]
m = re.search(r"(\d+) pages.*\(load (\d+) ms \(cpu (\d+)\), layout (\d+) ms \(cpu (\d+)\), paint (\d+) ms \(cpu (\d+)\)\), (\d+) ms", line)
if not m:
    print("%-36s %s" % (name, line or "no result"))
else:
    pages, lc, lp, yc, yp, pc, pp, total = map(int, m.groups())
    print("%-36s %5d pages  load %6d ms (cpu %6d)  layout %6d ms (cpu %6d)  paint %6d ms (cpu %6d)  %6.2f ms a page laid out and painted (cpu %.2f)" % (
        name, pages, lc, lp, yc, yp, pc, pp, (yc + pc) / max(pages, 1), (yp + pp) / max(pages, 1)))
' "$(basename "$file")"
done
