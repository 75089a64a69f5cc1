// The screen as text for a screen reader: the 25 rows in a list whose
// selected item is the screen's reverse-video mark, kept in step with the
// screen, and what changed said politely: the row that holds the mark when
// it moved, else the rows that changed (a new line, a score), or a new
// screen's first row and its mark.
'use strict';

(window.orreryPage = window.orreryPage || {}).readerText = ({ list, news }) => {
  const rows = [];
  for (let i = 0; i < 25; i += 1) {
    const row = document.createElement('div');
    row.setAttribute('role', 'option');
    row.setAttribute('aria-selected', 'false');
    row.hidden = true;
    list.append(row);
    rows.push(row);
  }
  let shown = rows.map(() => ({ text: '', selected: '' }));
  function say(text) {
    // The same words again are news too: the region is emptied first.
    news.textContent = '';
    if (text !== '') requestAnimationFrame(() => { news.textContent = text; });
  }
  function show(texts, selections) {
    const now = texts.map((text, i) => {
      const from = selections[i * 2];
      return { text, selected: from < 0 ? '' : text.slice(from, selections[i * 2 + 1]).trim() };
    });
    const changed = [];
    now.forEach((row, i) => {
      if (row.text !== shown[i].text) changed.push(i);
      if (row.text === shown[i].text && row.selected === shown[i].selected) return;
      rows[i].textContent = row.text;
      rows[i].hidden = row.text.trim() === '';
      rows[i].setAttribute('aria-selected', String(row.selected !== ''));
    });
    const marked = now.findIndex((row) => row.selected !== '');
    const wasMarked = shown.findIndex((row) => row.selected !== '');
    const words = (i) => now[i].text.trim();
    const markMoved = marked >= 0 && (marked !== wasMarked || now[marked].selected !== shown[marked].selected);
    if (changed.length > 3) {
      // The first row of words, not a frame's edge.
      const first = now.findIndex((row) => /[\p{L}\p{N}]/u.test(row.text));
      say([first >= 0 ? words(first) : '', marked >= 0 && marked !== first ? words(marked) : ''].filter(Boolean).join('. '));
    } else if (markMoved) {
      say(words(marked));
    } else if (changed.length > 0) {
      say(changed.map(words).filter(Boolean).join('. '));
    }
    shown = now;
  }
  return { show };
};
