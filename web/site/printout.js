// The printout's Clear, which can be undone: the text cleared is kept until
// Undo puts it back before whatever was printed since.
'use strict';

(window.orreryPage = window.orreryPage || {}).printout = ({ clearButton, undoArea, undoButton, read, write }) => {
  let cleared = null;
  clearButton.addEventListener('click', () => {
    const text = read();
    if (text === null || text === '') return;
    cleared = text;
    write(null);
    undoArea.hidden = false;
  });
  undoButton.addEventListener('click', () => {
    if (cleared === null) return;
    write(cleared + (read() || ''));
    cleared = null;
    undoArea.hidden = true;
  });
};
