// The reader's own files in the page's folder: what is offered is taken or
// refused with a word, one file per name matched without regard to case (as
// the programs match names); the folder listed under "Your files", each
// file with Remove, with links to the programs that read them and a way
// back to the disk's quizzes.
'use strict';

window.orreryFolder = (() => {
  const catalogue = 'UTILITY.DAT';
  const longestName = 64;
  const pictureEndings = /\.(png|jpe?g|gif|bmp|webp|svg|tiff?)$/i;

  // The quiz files that a catalogue's text names ("Capitals,CAPITALS.QZ"),
  // in capitals.
  function quizzesOf(text) {
    const lines = text.split(/\r?\n/);
    return lines.slice(3).map((line) => line.split(',').slice(1).join(',').trim().toUpperCase())
      .filter((name) => name !== '');
  }

  const namesIn = (FS, path) => FS.readdir(path).filter((name) => name !== '.' && name !== '..' &&
    FS.isFile(FS.stat(`${path}/${name}`).mode));

  function text(FS, path, name) {
    try {
      return FS.readFile(`${path}/${name}`, { encoding: 'utf8' });
    } catch (error) {
      return '';
    }
  }

  // Why a file of this name is refused, or null when it is taken. The
  // quizzes that the catalogue names (capitals) are taken whatever their
  // names.
  function refusal(name, named) {
    if (name.length > longestName) return `its name is longer than ${longestName} characters`;
    if (name.startsWith('.') || /[\0-\x1f/\\]/.test(name)) return 'the programs cannot open a file of that name';
    const upper = name.toUpperCase();
    if (upper === catalogue || upper.endsWith('.QZ') || named.has(upper)) return null;
    const base = upper.replace(/\.(NAM|DAT)$/, '');
    if (base !== upper) return null;
    if (pictureEndings.test(name)) {
      return 'it is a picture: make a picture library of it with cliplib, then copy in its .NAM and .DAT';
    }
    return 'the programs read quizzes (UTILITY.DAT and the quiz files it names) and picture libraries ' +
      '(a .NAM and its .DAT)';
  }

  // Copies the offered files ({name, bytes}) into the folder; the words for
  // the reader, one a file.
  function offer(FS, path, files) {
    const words = [];
    const byUpper = () => new Map(namesIn(FS, path).map((name) => [name.toUpperCase(), name]));
    // The catalogue offered with its quizzes names them.
    const offeredCatalogue = files.find((file) => file.name.toUpperCase() === catalogue);
    const catalogueText = offeredCatalogue ? new TextDecoder('latin1').decode(offeredCatalogue.bytes)
      : (() => {
        const kept = byUpper().get(catalogue);
        return kept ? text(FS, path, kept) : '';
      })();
    const named = new Set(quizzesOf(catalogueText));
    for (const { name, bytes } of files) {
      const why = refusal(name, named);
      if (why) {
        words.push(`${name} was not copied: ${why}.`);
        continue;
      }
      const same = [...byUpper()].filter(([upper]) => upper === name.toUpperCase()).map(([, old]) => old);
      for (const old of same) FS.unlink(`${path}/${old}`);
      FS.writeFile(`${path}/${name}`, bytes);
      const replaced = same.length > 0 ? `, in place of your ${same.join(', ')}` : '';
      words.push(`${name} was copied into your files${replaced}.`);
    }
    // A quiz that no catalogue names is kept, but matcher does not list it.
    const names = byUpper();
    const listed = new Set(quizzesOf(names.has(catalogue) ? text(FS, path, names.get(catalogue)) : ''));
    for (const { name } of files) {
      const upper = name.toUpperCase();
      if (upper.endsWith('.QZ') && names.has(upper) && !listed.has(upper)) {
        words.push(`matcher lists ${name} once your ${catalogue} names it.`);
      }
    }
    return words;
  }

  const sizeText = (bytes) => (bytes < 1024 ? `${bytes} bytes` : `${(bytes / 1024).toFixed(1)} KB`);

  // Fills the element with the folder: the links to the programs that read
  // its files, the way back to the disk's quizzes, and each file with
  // Remove. remove(name) removes one.
  function show(FS, path, element, remove) {
    element.textContent = '';
    let names;
    try {
      names = namesIn(FS, path).sort((a, b) => a.localeCompare(b));
    } catch (error) {
      return;
    }
    const upper = new Map(names.map((name) => [name.toUpperCase(), name]));
    const links = [];
    for (const [name] of upper) {
      if (!name.endsWith('.NAM') || !upper.has(name.replace(/\.NAM$/, '.DAT'))) continue;
      const library = name.slice(0, -4);
      links.push([`#clipview/${encodeURIComponent(library.toLowerCase())}`, `clipview ${library}`]);
    }
    if (upper.has(catalogue)) links.push(['#matcher', 'matcher']);
    for (const [href, label] of links) {
      const link = document.createElement('a');
      link.href = href;
      link.textContent = label;
      element.append(link, ' ');
    }
    if (upper.has(catalogue)) {
      const back = document.createElement('button');
      back.type = 'button';
      back.textContent = 'Back to the disk\'s quizzes';
      back.title = `Removes your ${upper.get(catalogue)}: matcher offers the disk's own quizzes again`;
      back.addEventListener('click', () => remove(upper.get(catalogue)));
      element.append(back);
    }
    if (names.length === 0) return;
    const list = document.createElement('ul');
    list.className = 'folder';
    for (const name of names) {
      const item = document.createElement('li');
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = 'Remove';
      button.setAttribute('aria-label', `Remove ${name}`);
      button.addEventListener('click', () => remove(name));
      item.append(`${name} (${sizeText(FS.stat(`${path}/${name}`).size)}) `, button);
      list.append(item);
    }
    element.append(list);
  }

  return { offer, show };
})();
