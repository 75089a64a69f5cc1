// What the page's address asks for: the program of its fragment
// (#clipview/sample), checked before it reaches a program. A malformed
// address, a program the page does not have or a library that is not there
// opens the menu with a word. The settings of its query (?volume=20) the
// module reads, through the settings table.
'use strict';

window.orreryAddress = (() => {
  // The programs the page has, as the module names them when it starts.
  let programs = new Set();
  function setPrograms(names) {
    programs = new Set(names);
  }
  const knowsPrograms = () => programs.size > 0;

  const shown = (text) => (text.length > 40 ? `${text.slice(0, 40)}…` : text);

  // The command of a fragment ("clipview SAMPLE", "" for the menu) and why
  // the address was not taken as it stands (null when it was).
  // hasLibrary(name) says whether a picture library of that name is there.
  function commandOf(hash, hasLibrary) {
    const fragment = hash.replace(/^#/, '');
    let words;
    try {
      words = fragment.split('/').filter((word) => word !== '').map(decodeURIComponent);
    } catch (error) {
      return { command: '', refusal: `The address "#${shown(fragment)}" is malformed: here is the menu.` };
    }
    if (words.length === 0) return { command: '', refusal: null };
    const program = words[0].toLowerCase();
    if (!programs.has(program)) {
      return { command: '', refusal: `The page has no program "${shown(words[0])}": here is the menu.` };
    }
    if (program === 'clipview') {
      // From an address clipview shows a library that is there; it never
      // makes a new one.
      if (words.length === 1) {
        return { command: '', refusal: 'The address names no picture library (#clipview/sample shows the disk\'s ' +
          'SAMPLE): here is the menu.' };
      }
      if (words.length > 2 || !hasLibrary(words[1])) {
        const name = words.slice(1).join('/');
        return { command: '', refusal: `There is no picture library "${shown(name)}" on the disk or in your files: ` +
          'here is the menu.' };
      }
    }
    return { command: words.join(' '), refusal: null };
  }

  return { commandOf, setPrograms, knowsPrograms };
})();
