// A phone's own keyboard for the programs: the Keyboard control focuses a
// hidden text field whose inputmode brings the system keyboard up, and what
// is typed into it (beforeinput and input, composed text included) reaches
// the programs as the same characters typed keys give.
'use strict';

(window.orreryPage = window.orreryPage || {}).phoneKeys = ({ field, button, typeKey }) => {
  function typeText(text) {
    for (const ch of text) {
      if (ch === '\n' || ch === '\r') typeKey('Enter', 'Enter');
      else typeKey('', ch);
    }
  }
  const actions = {
    insertText: (event) => typeText(event.data || ''),
    insertReplacementText: (event) => typeText(event.data || (event.dataTransfer && event.dataTransfer.getData('text/plain')) || ''),
    insertFromPaste: (event) => typeText((event.dataTransfer && event.dataTransfer.getData('text/plain')) || event.data || ''),
    insertLineBreak: () => typeKey('Enter', 'Enter'),
    insertParagraph: () => typeKey('Enter', 'Enter'),
    deleteContentBackward: () => typeKey('Backspace', 'Backspace'),
    deleteContentForward: () => typeKey('Delete', 'Delete'),
  };
  field.addEventListener('beforeinput', (event) => {
    if (event.isComposing || !event.cancelable) return;
    const action = actions[event.inputType];
    event.preventDefault();
    if (action) action(event);
  });
  field.addEventListener('compositionend', (event) => {
    typeText(event.data || '');
    field.value = '';
  });
  // A browser that gave no beforeinput leaves the text in the field.
  field.addEventListener('input', (event) => {
    if (event.isComposing || field.value === '') return;
    typeText(field.value);
    field.value = '';
  });
  button.addEventListener('click', () => {
    field.value = '';
    field.focus({ preventScroll: true });
  });
};
