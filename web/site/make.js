// The page's makers, loaded when "Make" is opened or a link brings a quiz:
// the quiz form, its files and its link, and the picture-library maker. Every rule is quizlib's, in the
// module (web/makers.cpp); this file only shows what the module says.
'use strict';

window.orreryMake = (() => {
  const rows = 20;
  const sharedFolder = '/shared';
  const sharedFile = 'SHARED.QZ';
  const linkStart = '#matcher/quiz=';
  let page = null; // what page.js gives: FS, home, keepFiles, tell, download, play
  let opened = null; // the file of the reader's quiz the form holds, once written

  // ---- the module's makers: texts, numbers and bytes (a Uint8Array) in,
  // the bytes of the answer out: JSON or text (ask, answerText) or a file
  function call(name, ...args) {
    const pointers = [];
    const given = args.map((arg) => {
      if (typeof arg === 'number') return arg;
      const bytes = typeof arg === 'string' ? null : arg;
      const size = bytes ? bytes.length : Module.lengthBytesUTF8(arg) + 1;
      const pointer = Module._malloc(size);
      pointers.push(pointer);
      if (bytes) Module.HEAPU8.set(bytes, pointer);
      else Module.stringToUTF8(arg, pointer, size);
      return pointer;
    });
    try {
      const at = Module[`_${name}`](...given);
      return Module.HEAPU8.slice(at, at + Module._maker_result_size());
    } finally {
      pointers.forEach((pointer) => Module._free(pointer));
    }
  }
  const answerText = (name, ...args) => new TextDecoder().decode(call(name, ...args));
  const ask = (name, ...args) => JSON.parse(answerText(name, ...args));

  const quizFolder = () => `${page.home}/quizzes`;
  function ensureFolder(path) {
    try {
      page.FS.mkdir(path);
    } catch (error) {
      // There already.
    }
  }
  const exists = (path) => {
    try {
      page.FS.stat(path);
      return true;
    } catch (error) {
      return false;
    }
  };

  // A new quiz's file: the letters and digits of its name, at most eight,
  // numbered where the folder has one of that name.
  function newFileName(folder, name) {
    const letters = name.normalize('NFD').toUpperCase().replace(/[^A-Z0-9]/g, '') || 'QUIZ';
    const taken = new Set(page.FS.readdir(folder).map((file) => file.toUpperCase()));
    for (let n = 1; ; n += 1) {
      const suffix = n === 1 ? '' : String(n);
      const file = `${letters.slice(0, 8 - suffix.length)}${suffix}.QZ`;
      if (!taken.has(file)) return file;
    }
  }

  // ---- the form
  const $ = (id) => document.getElementById(id);
  let section = null;
  function field(id, label, width) {
    return `<label>${label} <input id="make-${id}" size="${width}" autocomplete="off"></label>` +
      `<span class="said" id="said-${id}" role="status"></span>`;
  }
  function build() {
    section = document.createElement('section');
    section.id = 'make';
    section.setAttribute('aria-label', 'Make a quiz');
    let table = '';
    for (let r = 1; r <= rows; r += 1) {
      table += `<li>${field(`i${r}`, 'Item', 22)} ${field(`a${r}`, 'Answer', 21)}<span class="said" id="said-r${r}" ` +
        'role="status"></span></li>';
    }
    section.innerHTML = '<style>#make{border-top:1px solid #333;padding:4px 8px;max-height:45vh;overflow:auto}' +
      '#make ol{margin:4px 0;padding-left:2.5em}#make .said{color:#ff5;margin:0 6px}#make .said.note{color:#5ff}' +
      '#make input,#make textarea,#make select{background:#111;color:#ddd;border:1px solid #555}' +
      '#make h2{font-size:1em;margin:0 0 4px}#make li img{max-width:176px;max-height:104px;vertical-align:middle}' +
      '#make li canvas{width:176px;height:104px;image-rendering:pixelated;vertical-align:middle}</style>' +
      '<h2>Make a quiz</h2>' +
      '<p><label>Your quizzes: <select id="make-quizzes"></select></label> <button id="make-open" type="button">' +
      'Open</button> <button id="make-new" type="button">New quiz</button> <button id="make-play-all" type="button">' +
      'Play your quizzes</button></p>' +
      `<p>${field('name', 'Name in the menu of quizzes', 31)}</p>` +
      `<p>${field('h0', 'Heading of the items', 22)} ${field('h1', 'Heading of the answers', 22)}` +
      '<span class="said" id="said-r0" role="status"></span></p>' +
      `<ol>${table}</ol>` +
      '<p><label>Paste a TSV or CSV file here and the rows fill in:<br><textarea id="make-source" rows="3" ' +
      'cols="60"></textarea></label><span class="said" id="said-source" role="status"></span></p>' +
      '<p><button id="make-play" type="button">Play</button> <button id="make-download" type="button">Download' +
      '</button> <button id="make-share" type="button">Share</button> <input id="make-link" readonly size="50" ' +
      'hidden aria-label="The quiz\'s link"> <span class="said" id="said-quiz" role="status"></span></p>' +
      '<h2>Make a picture library</h2>' +
      '<p><label>PNG pictures: <input type="file" id="make-pictures" accept="image/png" multiple></label> ' +
      '<label>Library name <input id="make-library" size="8" autocomplete="off"></label></p>' +
      '<ol id="make-picture-list"></ol>' +
      '<p><button id="make-library-button" type="button">Make library</button>' +
      '<span class="said" id="said-pictures" role="status"></span></p>';
    document.getElementById('controls').after(section);
    section.addEventListener('input', (event) => {
      if (event.target.id === 'make-source') fillFromSource(event.target.value);
      else if (event.target.closest('#make-picture-list') || event.target.id === 'make-library') return;
      else check();
    });
    $('make-play').addEventListener('click', () => write(true));
    $('make-download').addEventListener('click', download);
    $('make-share').addEventListener('click', share);
    $('make-open').addEventListener('click', openQuiz);
    $('make-new').addEventListener('click', () => setFields([], ''));
    $('make-play-all').addEventListener('click', () => page.play(quizFolder()));
    $('make-pictures').addEventListener('change', (event) => {
      addPictures([...event.target.files]);
      event.target.value = '';
    });
    $('make-library-button').addEventListener('click', makeLibrary);
    // Pictures dropped on the maker are its own, not files for the folder.
    section.addEventListener('drop', (event) => {
      const files = event.dataTransfer ? [...event.dataTransfer.files] : [];
      if (files.length === 0) return;
      event.preventDefault();
      event.stopPropagation();
      addPictures(files);
    });
  }

  const fieldIds = () => ['h0', 'h1', ...Array.from({ length: rows }, (_, i) => [`i${i + 1}`, `a${i + 1}`]).flat()];
  // The form's texts, one a line, as the module reads them.
  const fields = () => fieldIds().map((id) => $(`make-${id}`).value.replace(/[\r\n]/g, ' ')).join('\n');
  const name = () => $('make-name').value;

  function setFields(texts, quizName, file = null) {
    fieldIds().forEach((id, i) => {
      $(`make-${id}`).value = texts[i] || '';
    });
    $('make-name').value = quizName;
    opened = file;
    check();
  }

  function say(at, text, note = false) {
    const element = $(`said-${at}`) || $('said-quiz');
    element.textContent = element.textContent ? `${element.textContent}; ${text}` : text;
    element.classList.toggle('note', note);
  }
  function clearSaid() {
    for (const element of section.querySelectorAll('.said:not(#said-source)')) {
      element.textContent = '';
      element.classList.remove('note');
    }
  }
  function check() {
    clearSaid();
    const { ok, said } = ask('maker_check', fields(), name());
    for (const one of said) say(one.at, one.text, one.note);
    return ok;
  }

  function fillFromSource(text) {
    $('said-source').textContent = '';
    if (text.trim() === '') return;
    const read = ask('maker_read_source', text);
    if (!read.ok) {
      $('said-source').textContent = read.messages.join('\n');
      return;
    }
    setFields(read.fields, name(), opened);
  }

  function listQuizzes() {
    const select = $('make-quizzes');
    select.textContent = '';
    const listed = exists(quizFolder()) ? ask('maker_list', quizFolder()) : { ok: true, quizzes: [] };
    if (!listed.ok) say('quiz', listed.messages.join('; '));
    for (const [quizName, file] of listed.quizzes || []) {
      const option = document.createElement('option');
      option.value = file;
      option.textContent = quizName;
      select.append(option);
    }
    $('make-open').disabled = select.options.length === 0;
  }
  function openQuiz() {
    const select = $('make-quizzes');
    const option = select.options[select.selectedIndex];
    if (!option) return;
    const read = ask('maker_open', quizFolder(), option.value);
    if (!read.ok) {
      clearSaid();
      say('quiz', read.messages.join('; '));
      return;
    }
    setFields(read.fields, option.textContent, option.value);
  }

  // Writes the quiz into folder; the answer of the module.
  function writeInto(folder, replacing) {
    const file = replacing || newFileName(folder, name());
    return ask('maker_write', fields(), name(), folder, file, replacing || '');
  }
  function write(play) {
    if (!check()) {
      say('quiz', 'The quiz is not written until the words above are seen to.');
      return;
    }
    ensureFolder(quizFolder());
    const written = writeInto(quizFolder(), opened);
    if (!written.ok) {
      say('quiz', written.messages.join('; '));
      return;
    }
    opened = written.file;
    page.keepFiles();
    listQuizzes();
    $('make-quizzes').value = opened;
    if (play) page.play(quizFolder());
  }

  // The files as quizlib would write them into the reader's quizzes as they
  // stand, written in a folder of their own and offered for download.
  function download() {
    if (!check()) {
      say('quiz', 'The quiz is not written until the words above are seen to.');
      return;
    }
    const { FS } = page;
    const scratch = '/tmp/make-download';
    ensureFolder('/tmp');
    ensureFolder(scratch);
    for (const file of FS.readdir(scratch)) if (file !== '.' && file !== '..') FS.unlink(`${scratch}/${file}`);
    const copied = ['UTILITY.DAT', ...(opened ? [opened] : [])];
    for (const file of copied) {
      if (exists(`${quizFolder()}/${file}`)) FS.writeFile(`${scratch}/${file}`, FS.readFile(`${quizFolder()}/${file}`));
    }
    const written = writeInto(scratch, opened);
    if (!written.ok) {
      say('quiz', written.messages.join('; '));
      return;
    }
    for (const file of [written.file, 'UTILITY.DAT']) {
      page.download(new Blob([FS.readFile(`${scratch}/${file}`)], { type: 'application/octet-stream' }), file);
    }
  }

  // ---- the picture-library maker: the browser decodes, cliplib converts
  const pictures = []; // { file, width, height, pixels, stem, item }
  const stemOf = (file) => file.replace(/\.[^.]*$/, '');

  // The picture's pixels as the file holds them (no colour management, no
  // premultiplied alpha), or cliplib's words for a picture it cannot take.
  async function pixelsOf(file) {
    let bitmap;
    try {
      bitmap = await createImageBitmap(file, { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
    } catch (error) {
      return { refusal: answerText('library_unreadable', file.name) };
    }
    const refusal = answerText('library_size_refusal', file.name, bitmap.width, bitmap.height);
    if (refusal) {
      bitmap.close();
      return { refusal };
    }
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext('2d', { colorSpace: 'srgb' });
    context.drawImage(bitmap, 0, 0);
    const { data } = context.getImageData(0, 0, bitmap.width, bitmap.height);
    const picture = { width: bitmap.width, height: bitmap.height, pixels: new Uint8Array(data.buffer) };
    bitmap.close();
    return picture;
  }

  function drawBits(canvas, bits) {
    const context = canvas.getContext('2d');
    const image = context.createImageData(88, 52);
    for (let i = 0; i < 88 * 52; i += 1) {
      const level = bits[i] === '1' ? 0 : 255;
      image.data.set([level, level, level, 255], i * 4);
    }
    context.putImageData(image, 0, 0);
  }

  // The picture as the library would hold it, beside its original, under
  // the name as cliplib takes it.
  function showPicture(picture) {
    const input = picture.item.querySelector('input');
    const typed = input.value !== picture.stem;
    const made = ask('library_picture', picture.file.name, picture.width, picture.height, picture.pixels, input.value,
      typed ? 1 : 0);
    const said = picture.item.querySelector('.said');
    said.classList.toggle('note', made.ok);
    said.textContent = made.ok ? [`shown as "${made.name}"`, ...made.notes].join('; ') : made.messages.join('; ');
    if (made.ok) drawBits(picture.item.querySelector('canvas'), made.bits);
    return made.ok;
  }

  async function addPictures(files) {
    $('said-pictures').textContent = '';
    for (const file of files) {
      const read = await pixelsOf(file);
      if (read.refusal) {
        $('said-pictures').textContent = [$('said-pictures').textContent, read.refusal].filter((t) => t).join('; ');
        continue;
      }
      const item = document.createElement('li');
      const original = document.createElement('img');
      original.src = URL.createObjectURL(file);
      original.alt = file.name;
      item.innerHTML = '<canvas width="88" height="52" aria-label="As the library holds it"></canvas> ' +
        '<label>Name <input size="16" autocomplete="off"></label> <button type="button">Remove</button>' +
        '<span class="said" role="status"></span>';
      item.prepend(original, ' ');
      const picture = { file, ...read, stem: stemOf(file.name), item };
      item.querySelector('input').value = picture.stem;
      item.querySelector('input').addEventListener('input', () => showPicture(picture));
      item.querySelector('button').addEventListener('click', () => {
        pictures.splice(pictures.indexOf(picture), 1);
        URL.revokeObjectURL(original.src);
        item.remove();
      });
      pictures.push(picture);
      $('make-picture-list').append(item);
      showPicture(picture);
    }
  }

  // The library's files are written as cliplib add writes them, a picture
  // at a time in the order shown; then clipview shows it.
  function makeLibrary() {
    const said = $('said-pictures');
    const name = $('make-library').value;
    if (!/^[A-Za-z0-9_-]{1,8}$/.test(name)) {
      said.textContent = 'A library\'s name is 1 to 8 letters, digits, - or _, as a name on the disk is.';
      return;
    }
    const taken = page.FS.readdir(page.home).map((file) => file.toUpperCase());
    if (taken.includes(`${name.toUpperCase()}.NAM`) || taken.includes(`${name.toUpperCase()}.DAT`)) {
      said.textContent = `Your files have a library ${name} already: choose another name, or remove it first.`;
      return;
    }
    if (pictures.length === 0 || !pictures.every(showPicture)) {
      said.textContent = pictures.length === 0 ? 'Choose the library\'s pictures first.'
        : 'The library is not made until the words above are seen to.';
      return;
    }
    const lines = [];
    for (const picture of pictures) {
      const input = picture.item.querySelector('input');
      const added = ask('library_add', `${page.home}/${name}`, picture.file.name, picture.width, picture.height,
        picture.pixels, input.value, input.value !== picture.stem ? 1 : 0);
      if (!added.ok) {
        said.textContent = added.messages.join('; ');
        page.keepFiles();
        return;
      }
      lines.push(...added.said);
    }
    said.textContent = lines.join('; ');
    page.keepFiles();
    page.start(`clipview ${name}`);
  }

  // ---- links: the quiz file, deflate-raw, base64url
  const base64url = (bytes) => btoa(String.fromCharCode(...bytes)).replace(/\+/g, '-').replace(/\//g, '_')
    .replace(/=+$/, '');
  async function through(bytes, stream) {
    return new Uint8Array(await new Response(new Blob([bytes]).stream().pipeThrough(stream)).arrayBuffer());
  }
  async function share() {
    if (!check()) {
      say('quiz', 'The quiz has no link until the words above are seen to.');
      return;
    }
    const bytes = call('maker_quiz_bytes', fields());
    const packed = await through(bytes, new CompressionStream('deflate-raw'));
    const link = $('make-link');
    link.value = `${location.origin}${location.pathname}${linkStart}${base64url(packed)}`;
    link.hidden = false;
    link.select();
    if (navigator.clipboard) navigator.clipboard.writeText(link.value).catch(() => {});
  }

  const isLink = (hash) => hash.startsWith(linkStart);
  // The quiz file a link holds, or the reason it holds none.
  async function quizOfLink(hash) {
    const text = hash.slice(linkStart.length);
    const notLink = { refusal: 'The link holds no quiz that can be read (it may be cut short or altered): here is ' +
      'the menu.' };
    if (!/^[A-Za-z0-9_-]+$/.test(text)) return notLink;
    let packed;
    try {
      packed = Uint8Array.from(atob(text.replace(/-/g, '+').replace(/_/g, '/')), (ch) => ch.charCodeAt(0));
    } catch (error) {
      return notLink;
    }
    try {
      const bytes = await through(packed, new DecompressionStream('deflate-raw'));
      // A quiz of 20 full rows is some 900 bytes; more is not a quiz.
      if (bytes.length === 0 || bytes.length > 4096) return notLink;
      return { bytes };
    } catch (error) {
      return notLink;
    }
  }

  // A quiz from a link, in a folder kept in memory only, checked by
  // quizlib's rules: null when matcher may play it, else why not.
  function takeShared(bytes) {
    const { FS } = page;
    ensureFolder(sharedFolder);
    for (const file of FS.readdir(sharedFolder)) if (file !== '.' && file !== '..') FS.unlink(`${sharedFolder}/${file}`);
    FS.writeFile(`${sharedFolder}/${sharedFile}`, bytes);
    const taken = ask('maker_take_shared', sharedFolder, sharedFile, 'A quiz from a link');
    return taken.ok ? null : `The link's quiz cannot be played: ${taken.messages.join('; ')}. Here is the menu.`;
  }

  // The shared quiz into the reader's quizzes, named from its headings.
  function keepShared() {
    const { FS } = page;
    const lines = new TextDecoder('latin1').decode(FS.readFile(`${sharedFolder}/${sharedFile}`)).split('\r\n');
    const base = `${lines[0]} and ${lines[1]}`.slice(0, 28).trim() || 'A quiz from a link';
    ensureFolder(quizFolder());
    const listed = new Set((ask('maker_list', quizFolder()).quizzes || []).map(([quizName]) => quizName));
    let quizName = base;
    for (let n = 2; listed.has(quizName); n += 1) quizName = `${base} ${n}`;
    const file = newFileName(quizFolder(), base);
    FS.writeFile(`${quizFolder()}/${file}`, FS.readFile(`${sharedFolder}/${sharedFile}`));
    const added = ask('maker_add', quizFolder(), quizName, file);
    if (!added.ok) {
      FS.unlink(`${quizFolder()}/${file}`);
      page.tell(`The quiz was not kept: ${added.messages.join('; ')}`);
      return;
    }
    page.keepFiles();
    page.tell(`The quiz is kept in your quizzes as "${quizName}".`);
    if (section) listQuizzes();
  }

  function start(given) {
    page = given;
  }
  function toggle() {
    if (!section) {
      build();
      listQuizzes();
      check();
      return true;
    }
    section.hidden = !section.hidden;
    if (!section.hidden) listQuizzes();
    return !section.hidden;
  }

  return { start, toggle, isLink, quizOfLink, takeShared, keepShared, sharedFolder };
})();
