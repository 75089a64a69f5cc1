// Which keys are the program's: every key while the screen has focus (or
// nothing on the page does). A control with focus keeps Enter and Space,
// and Tab and Shift+Tab move among the controls; Esc on a control gives the
// focus back to the screen, and so does using any control. Ctrl-C (and
// Ctrl+Break) ends the program and returns to the menu, as it ends a
// program in a terminal.
'use strict';

(window.orreryPage = window.orreryPage || {}).keys = ({ canvas, endProgram, keepsFocus }) => {
  const focusScreen = () => canvas.focus({ preventScroll: true });
  const controls = 'button, a[href], input, select, textarea, summary';
  const onControl = (target) => target instanceof Element && target !== canvas && target.closest(controls) !== null;
  // Named keys a phone's keyboard sends with no code: the key names the
  // key's place too.
  const namedKeys = new Set(['Enter', 'Backspace', 'Tab', 'Escape', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight',
    'Insert', 'Delete', 'Home', 'End', 'PageUp', 'PageDown']);
  const modifiers = new Set(['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'CapsLock', 'NumLock']);
  const isEndKey = (event) => event.ctrlKey && !event.altKey && !event.metaKey &&
    (event.key === 'c' || event.key === 'C' || event.key === 'Cancel' || event.code === 'Pause');

  // The key event as the program gets it ({ code, key }), or null when it is
  // not the program's.
  function forProgram(event) {
    const { target } = event;
    // Text the phone's keyboard is composing comes through the field's input.
    if (event.isComposing || event.keyCode === 229 || event.key === 'Unidentified') return null;
    const inDialog = target instanceof Element && target.closest('#dialog') !== null;
    if (onControl(target) && !inDialog && !keepsFocus(target)) {
      if (event.key === 'Escape') {
        event.preventDefault();
        focusScreen();
        return null;
      }
      if (event.key === 'Enter' || event.key === ' ' || event.key === 'Tab' || modifiers.has(event.key)) return null;
      focusScreen();
    }
    if (isEndKey(event)) {
      // Ctrl-C copies what the reader has selected on the page.
      if (String(window.getSelection()).trim() !== '') return null;
      event.preventDefault();
      endProgram();
      return null;
    }
    if (event.code === '' || event.code === 'Unidentified') {
      if (namedKeys.has(event.key)) return { code: event.key, key: event.key };
      return [...event.key].length === 1 ? { code: '', key: event.key } : null;
    }
    return { code: event.code, key: event.key };
  }

  document.addEventListener('click', (event) => {
    const used = event.target instanceof Element && event.target.closest('button, a[href]');
    if (used && !keepsFocus(used)) setTimeout(focusScreen, 0);
  });
  for (const chooser of document.querySelectorAll('input[type=file]')) {
    chooser.addEventListener('change', focusScreen);
    chooser.addEventListener('cancel', focusScreen);
  }
  focusScreen();
  return { forProgram, focusScreen };
};
