// The page around the module: the canvas, the keys, the sound (sound.js), the
// folder kept in the browser's storage, the printout, the reader's own
// files, the address and the browser's history. The module's back end calls
// the functions of Module.orrery; everything it waits for resolves one
// promise, so a program waiting for a key costs the page nothing.
'use strict';

(() => {
  const palette = ['#000000', '#0000aa', '#00aa00', '#00aaaa', '#aa0000', '#aa00aa', '#aa5500', '#aaaaaa',
    '#555555', '#5555ff', '#55ff55', '#55ffff', '#ff5555', '#ff55ff', '#ffff55', '#ffffff'];
  const home = '/home/reader';
  const stage = document.getElementById('stage');
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const $ = (id) => document.getElementById(id);
  const { layout, keys: programKeys, phoneKeys, readerText, printout: undoableClear, sound: soundOfPage } = window.orreryPage;

  // ---- waiting: one promise at a time, resolved by a key, a navigation or its timer
  const keyQueue = [];
  let navigation = null;
  let waker = null;
  function wake() {
    if (waker) {
      const resolve = waker;
      waker = null;
      resolve();
    }
  }
  function wait(timeoutMs) {
    // No key reaches a program before the reader's files are in the folder.
    if (folderLoading) return folderLoading.then(() => wait(timeoutMs));
    if (keyQueue.length > 0 || navigation !== null) return Promise.resolve();
    return new Promise((resolve) => {
      let timer = null;
      waker = () => {
        if (timer !== null) clearTimeout(timer);
        resolve();
      };
      if (Number.isFinite(timeoutMs)) {
        timer = setTimeout(() => {
          waker = null;
          resolve();
        }, Math.max(0, Math.ceil(timeoutMs)));
      }
    });
  }

  // ---- keys: the programs read every key but the browser's own shortcuts
  let modal = null; // a dialog waiting for the reader: it takes the keys
  const browserKeys = new Set(['F5', 'F11', 'F12']);
  function queueKey(code, key, shift, ctrl, alt, altGraph = false, numLock = false) {
    keyQueue.push({ code, key, shift, ctrl, alt, altGraph, numLock });
    if (keyQueue.length > 512) keyQueue.shift();
    wake();
  }
  // Ctrl-C and the key row's Menu: the program ends, the menu comes back.
  const endProgram = () => {
    if (modal) return;
    navigation = 'gomenu';
    wake();
  };
  const keys = programKeys({ canvas, endProgram, keepsFocus: (element) => element.closest('[data-keeps-focus]') !== null });
  window.addEventListener('keydown', (event) => {
    // The makers' fields take their own keys.
    if (event.target instanceof Element && event.target.closest('#make input, #make textarea, #make select')) return;
    const typed = keys.forProgram(event);
    if (!typed) return;
    startAudio();
    if (modal) {
      if (event.key === 'Enter' || event.key === 'Escape' || event.key === ' ') {
        event.preventDefault();
        modal();
      }
      return;
    }
    const shortcut = event.ctrlKey || event.metaKey || event.altKey ||
      (browserKeys.has(event.code) && !event.shiftKey);
    if (!shortcut) event.preventDefault();
    if (event.metaKey) return;
    queueKey(typed.code, typed.key, event.shiftKey, event.ctrlKey, event.altKey, event.getModifierState('AltGraph'),
      event.getModifierState('NumLock'));
  });
  for (const button of document.querySelectorAll('#touch-keys button[data-code]')) {
    button.addEventListener('pointerdown', (event) => {
      event.preventDefault();
      startAudio();
      queueKey(button.dataset.code, button.dataset.key, false, false, false);
    });
  }
  $('to-menu').addEventListener('click', endProgram);
  phoneKeys({
    field: $('keyboard-field'), button: $('keyboard'),
    typeKey: (code, key) => {
      startAudio();
      queueKey(code, key, false, false, false);
    },
  });

  // ---- the screen: 640 x 400 on the canvas, shown at whole multiples
  let borderColour = -1;
  let firstFrameMs = null; // since the navigation began
  function present(rgba, x, y, width, height, border) {
    if (border !== borderColour) {
      borderColour = border;
      stage.style.background = palette[border & 15];
    }
    if (width <= 0 || height <= 0) return;
    if (firstFrameMs === null) {
      firstFrameMs = performance.now();
      orreryLoading.done();
      folderScript();
      orreryLoading.script('offline.js');
    }
    const image = new ImageData(new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, 640 * 400 * 4), 640, 400);
    context.putImageData(image, 0, 0, x, y, width, height);
  }
  layout({ stage, canvas, fullScreenButton: $('fullscreen') });
  const reader = readerText({ list: $('screen-text'), news: $('screen-news') });

  // ---- sound: started by the first key or click, as browsers require
  const sound = soundOfPage({ button: $('sound'), note: $('sound-note') });
  const startAudio = sound.start;

  // ---- files: the current folder, kept in the browser's storage
  let folder = null;
  let folderLoading = null; // while the kept files are read into the folder
  const keepFiles = () => folder && !folderLoading && folder.keep();
  function sayStorage(text) {
    $('storage-note').textContent = text;
    $('storage-note').hidden = false;
  }
  function fileText(name) {
    try {
      return Module.FS.readFile(`${home}/${name}`, { encoding: 'utf8' });
    } catch (error) {
      return null;
    }
  }
  function showFiles() {
    const printout = fileText('lpt1.txt');
    $('printout').hidden = printout === null || printout === '';
    $('printout-text').textContent = printout || '';
    if (window.orreryFolder) orreryFolder.show(Module.FS, home, $('own-files'), removeFile);
  }
  // The code of the reader's files comes once the screen shows.
  let folderCode = null;
  const folderScript = () => folderCode || (folderCode = orreryLoading.script('folder.js').then(showFiles));
  function removeFile(name) {
    try {
      Module.FS.unlink(`${home}/${name}`);
      tell(`${name} was removed from your files.`);
    } catch (error) {
      // Already gone.
    }
    showFiles();
    keepFiles();
  }
  $('printout-save').addEventListener('click', () => {
    const text = fileText('lpt1.txt');
    if (text !== null) download(new Blob([text], { type: 'text/plain' }), 'lpt1.txt');
  });
  undoableClear({
    clearButton: $('printout-clear'), undoArea: $('printout-cleared'), undoButton: $('printout-undo'),
    read: () => fileText('lpt1.txt'),
    write: (text) => {
      try {
        if (text === null) Module.FS.unlink(`${home}/lpt1.txt`);
        else Module.FS.writeFile(`${home}/lpt1.txt`, text);
      } catch (error) {
        // Already gone.
      }
      // The panel follows at once, not when the storage has written.
      showFiles();
      keepFiles();
    },
  });
  function download(blob, name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  }
  // The reader's own quizzes and picture libraries, into the current folder.
  async function openFiles(files) {
    const offered = await Promise.all(files.map(async (file) => ({
      name: file.name.replace(/^.*[\\/]/, ''), bytes: new Uint8Array(await file.arrayBuffer()),
    })));
    await folderScript();
    const words = orreryFolder.offer(Module.FS, home, offered);
    if (words.length > 0) tell(words.join('\n'));
    showFiles();
    keepFiles();
  }
  $('open').addEventListener('change', (event) => {
    openFiles([...event.target.files]);
    event.target.value = '';
  });
  document.addEventListener('dragover', (event) => event.preventDefault());
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    if (event.dataTransfer && event.dataTransfer.files.length > 0) openFiles([...event.dataTransfer.files]);
  });
  let tellTimer = null;
  function tell(text) {
    const notice = $('notice');
    notice.textContent = text;
    notice.hidden = false;
    clearTimeout(tellTimer);
    tellTimer = setTimeout(() => {
      notice.hidden = true;
    }, 8000);
  }

  // ---- the makers, loaded when "Make" is opened or a link brings a quiz
  let makeCode = null;
  const makeScript = () => makeCode || (makeCode = orreryLoading.script('make.js').then(() => orreryMake.start({
    FS: Module.FS, home, keepFiles, tell, download, play, start,
  })));
  let runFolder = null; // where matcher runs next: the reader's quizzes or a linked quiz
  let linked = null; // a linked quiz, once read: { bytes } or { refusal }
  const isLink = () => location.hash.startsWith('#matcher/quiz=');
  function programFolder(name) {
    if (name !== 'matcher') runFolder = null;
    $('keep-quiz').hidden = runFolder === null || runFolder !== (window.orreryMake && orreryMake.sharedFolder);
    return runFolder || home;
  }
  // Starts matcher in folder (the menu for none).
  function play(folder) {
    runFolder = folder;
    navigate(folder ? 'matcher' : 'gomenu');
  }
  // Starts a program with its words ("clipview MINE") in the reader's folder.
  function start(command) {
    runFolder = null;
    navigate(command);
  }
  // The linked quiz checked and set to play; its refusal told.
  function takeLinked() {
    const refusal = linked.refusal || orreryMake.takeShared(linked.bytes);
    linked = null;
    if (refusal) {
      clearAddress();
      tell(refusal);
      return false;
    }
    runFolder = orreryMake.sharedFolder;
    return true;
  }
  const readLink = () => makeScript().then(() => orreryMake.quizOfLink(location.hash)).then((read) => {
    linked = read;
  });
  $('make-button').addEventListener('click', async () => {
    await makeScript();
    $('make-button').setAttribute('aria-expanded', String(orreryMake.toggle()));
  });
  $('keep-quiz').addEventListener('click', () => makeScript().then(() => orreryMake.keepShared()));

  // ---- the picture of the screen, as it stands
  let running = 'gomenu';
  $('picture').addEventListener('click', () => {
    // The reader's own time, as the window names its pictures.
    const now = new Date();
    const two = (n) => String(n).padStart(2, '0');
    const stamp = `${now.getFullYear()}${two(now.getMonth() + 1)}${two(now.getDate())}-` +
      `${two(now.getHours())}${two(now.getMinutes())}${two(now.getSeconds())}`;
    canvas.toBlob((blob) => download(blob, `${running}-${stamp}.png`), 'image/png');
  });

  // ---- programs, the address and the browser's history
  // The running program ends and command starts, a dialog open or not.
  function navigate(command) {
    if (modal) modal();
    navigation = command;
    wake();
  }
  // The address back to the page's own, the menu's.
  function clearAddress() {
    history.replaceState(null, '', location.pathname + location.search);
  }
  function hasLibrary(name) {
    const wanted = [`${name}.NAM`, `${name}.DAT`].map((file) => file.toUpperCase());
    const names = (folderPath) => {
      try {
        return Module.FS.readdir(folderPath).map((file) => file.toUpperCase());
      } catch (error) {
        return [];
      }
    };
    return ['/disk', home].some((folderPath) => {
      const there = names(folderPath);
      return wanted.every((file) => there.includes(file));
    });
  }
  const addressCommand = () => orreryAddress.commandOf(location.hash, hasLibrary).command;
  // The command the address asks for, its refusal told.
  function askedCommand() {
    if (linked) return takeLinked() ? 'matcher' : '';
    const { command, refusal } = orreryAddress.commandOf(location.hash, hasLibrary);
    if (refusal) tell(refusal);
    return command;
  }
  function programOf(command) {
    return (command.split(' ')[0] || 'gomenu').toLowerCase();
  }
  let expectBack = false;
  function programStarted(command, name) {
    running = name;
    document.title = name === 'gomenu' ? 'Orrery' : `Orrery: ${name}`;
    // A linked quiz keeps its address while it plays.
    if (name === 'matcher' && runFolder !== null && isLink()) return;
    const address = command.toLowerCase().split(' ').map(encodeURIComponent).join('/');
    if (name === 'gomenu') {
      if (history.state && history.state.pushed) {
        // Back to the menu's own entry, as the browser's Back would.
        expectBack = true;
        history.back();
      } else if (location.hash !== '') {
        clearAddress();
      }
    } else if (programOf(addressCommand()) === name) {
      history.replaceState({ pushed: history.state ? history.state.pushed : false }, '', `#${address}`);
    } else {
      history.pushState({ pushed: true }, '', `#${address}`);
    }
  }
  window.addEventListener('popstate', () => {
    if (expectBack) {
      expectBack = false;
      return;
    }
    // Before the module runs, it reads the address itself when it starts.
    if (!orreryAddress.knowsPrograms()) return;
    if (isLink()) {
      readLink().then(() => {
        if (takeLinked()) play(runFolder);
        else if (running !== 'gomenu') play(null);
      });
      return;
    }
    // An address the page does not take is the menu.
    const wanted = askedCommand() || 'gomenu';
    if (programOf(wanted) === running && programOf(wanted) === 'gomenu') {
      if (location.hash !== '') clearAddress();
      return;
    }
    navigate(wanted);
  });
  function takeNavigation() {
    const wanted = navigation;
    navigation = null;
    return wanted;
  }

  // ---- dialogs: a failure, the menu's end
  function dialog(text, buttonText) {
    $('dialog-text').textContent = text;
    $('dialog-button').textContent = buttonText;
    $('dialog').hidden = false;
    return new Promise((resolve) => {
      modal = () => {
        modal = null;
        $('dialog').hidden = true;
        keys.focusScreen();
        resolve();
      };
      $('dialog-button').onclick = () => modal && modal();
      $('dialog-button').focus();
    });
  }
  const failure = (message) => dialog(message, 'Back to the menu');
  const menuEnded = () => dialog('The menu has ended.', 'Start it again');

  // ---- the module
  window.Module = {
    orrery: {
      wait, takeKey: () => keyQueue.shift() || null, takeNavigation, present,
      keyDelivered: (chars, scanCode, shiftState) => {
        keysDelivered.push({ chars, scanCode, shiftState });
        if (keysDelivered.length > 1000) keysDelivered.shift();
      },
      keepFiles, failure, menuEnded, tell, addressCommand: askedCommand, programStarted, programFolder,
      setPrograms: orreryAddress.setPrograms, screenText: reader.show,
      soundSwitch: sound.isOn, turnSoundSwitch: sound.turn,
      audioNowMs: sound.nowMs, audioPlay: sound.play, audioStartedMs: sound.startedMs, audioCancel: sound.cancel,
      audioStop: sound.stop, audioNote: sound.note, audioHold: sound.hold, audioRelease: sound.release,
    },
    preRun: [() => {
      const { FS, ENV } = Module;
      FS.mkdir(home);
      folder = orreryStorage.keptFolder(FS, home, {
        say: sayStorage, changed: showFiles,
        otherTab: (names) => tell(`Another tab of this page changed your files: ${names.join(', ')}.`),
      });
      FS.chdir(home);
      const loading = Promise.all([folder.load(), isLink() ? readLink() : null]).then(() => {
        folderLoading = null;
        showFiles();
      });
      if (location.hash === '') {
        // The menu reads none of the reader's files: its first frame shows
        // while they are read, and its first key waits for them.
        folderLoading = loading;
      } else {
        // An address may name a library of the reader's.
        Module.addRunDependency('orrery-files');
        loading.then(() => Module.removeRunDependency('orrery-files'));
      }
      ENV.ORRERY_DISK = '/disk';
    }],
    onRuntimeInitialized: () => {
      // The disk is read-only, as the magazine's disk was.
      const { FS } = Module;
      for (const name of FS.readdir('/disk')) {
        if (name !== '.' && name !== '..') FS.chmod(`/disk/${name}`, 0o444);
      }
      FS.chmod('/disk', 0o555);
      window.orreryReady = true;
    },
    print: (text) => console.log(text),
    // What a program says at its end (why the printer did not take a job)
    // the reader sees too.
    // The loader's own lines while the module loads are the developer's.
    printErr: (text) => {
      console.warn(text);
      if (window.orreryReady) tell(text);
    },
    instantiateWasm: orreryLoading.instantiateWasm,
    setStatus: orreryLoading.setStatus,
    onAbort: (what) => {
      if (!window.orreryReady) {
        orreryLoading.failed(what);
        return;
      }
      $('dialog-text').textContent = `The page stopped: ${what}. Reload the page to start again.`;
      $('dialog-button').textContent = 'Reload';
      $('dialog-button').onclick = () => location.reload();
      $('dialog').hidden = false;
    },
  };
  const keysDelivered = [];
  // What the tests and benchmarks read: the keys as the programs got them,
  // the notes as WebAudio got them, the audio context's state, when the
  // first frame was shown.
  window.orreryRecord = {
    keys: keysDelivered, notes: sound.notes, audioState: sound.state, firstFrameMs: () => firstFrameMs,
  };
  orreryLoading.start();
})();
