// The module's loading: progress while orrery.wasm and orrery.data come, and
// when it fails, what failed and what to do in plain words over the screen
// (the developer's text stays in the console). It starts orrery.js once the
// page's script has made the module's settings.
'use strict';

window.orreryLoading = (() => {
  const status = document.getElementById('loading');
  const bar = document.getElementById('loading-bar');
  const words = document.getElementById('loading-text');
  const files = ['orrery.js', 'orrery.wasm', 'orrery.data'];
  const countedFiles = ['orrery.wasm', 'orrery.data'];
  const progress = new Map(); // file -> [bytes come, bytes in all]
  let over = false;

  // Shown once both counted files have said their sizes: before, the bar
  // would fill with the first and go back when the second began.
  function show() {
    if (progress.size < countedFiles.length) return;
    let come = 0;
    let all = 0;
    for (const [got, total] of progress.values()) {
      come += got;
      all += total;
    }
    if (all > 0) bar.value = come / all;
  }
  function count(file, got, total) {
    if (over) return;
    progress.set(file, [got, Math.max(got, total)]);
    show();
  }

  // The module's first frame is on the screen.
  function done() {
    over = true;
    status.hidden = true;
  }

  function say(text) {
    over = true;
    words.textContent = text;
    bar.hidden = true;
    status.classList.add('failed');
    status.hidden = false;
  }

  // What went wrong, found by asking the server for each of the module's
  // files: the first missing one is named.
  async function failed(developerText) {
    if (over) return;
    over = true;
    console.error('the page could not start its programs:', developerText);
    if (location.protocol === 'file:') {
      say('This page has to be served over http, not opened as a file: run tools/web in the source folder, or ' +
        'serve this folder with a web server (python3 -m http.server) and open the address it gives.');
      return;
    }
    for (const file of files) {
      let answer = null;
      try {
        answer = await fetch(file, { method: 'HEAD', cache: 'no-store' });
      } catch (error) {
        say(`The page could not reach its server for ${file}: check the connection, then reload the page.`);
        return;
      }
      if (!answer.ok) {
        say(`The page cannot start: its file ${file} is missing from the site (the server answered ` +
          `${answer.status}). Build the site again (tools/web --build), or copy the whole folder.`);
        return;
      }
    }
    say('The page could not start its programs. Reload the page to try again; the browser\'s console says more.');
  }

  // Fetches and instantiates orrery.wasm for the module, counting its bytes;
  // one served with another type than application/wasm is compiled from its
  // bytes instead of the stream, without a word to the reader.
  function instantiateWasm(imports, receive) {
    (async () => {
      const response = await fetch('orrery.wasm', { credentials: 'same-origin' });
      if (!response.ok) throw new Error(`orrery.wasm: ${response.status} ${response.statusText}`);
      const total = Number(response.headers.get('Content-Length')) || 0;
      let got = 0;
      const counted = response.body.pipeThrough(new TransformStream({
        transform(chunk, controller) {
          got += chunk.byteLength;
          count('orrery.wasm', got, total);
          controller.enqueue(chunk);
        },
      }));
      const type = response.headers.get('Content-Type') || '';
      if (type.split(';')[0].trim() === 'application/wasm' && WebAssembly.instantiateStreaming) {
        return WebAssembly.instantiateStreaming(new Response(counted, { headers: { 'Content-Type': type } }), imports);
      }
      console.info(`orrery.wasm is served as "${type}", not application/wasm: compiled from its bytes`);
      return WebAssembly.instantiate(await new Response(counted).arrayBuffer(), imports);
    })().then(({ instance, module }) => receive(instance, module), (error) => failed(error));
    return {};
  }

  // The data's progress, as the module's loader tells it.
  function setStatus(text) {
    const numbers = /\((\d+)\/(\d+)\)/.exec(text || '');
    if (numbers) count('orrery.data', Number(numbers[1]), Number(numbers[2]));
  }

  // Before the module runs, an error that escapes (the loader's own, when
  // orrery.data is missing) is a failed start.
  window.addEventListener('error', (event) => {
    if (!over && !window.orreryReady) failed(event.message);
  });

  // Loads a script of the site; resolves once it has run.
  const script = (src) => new Promise((resolve, reject) => {
    const element = document.createElement('script');
    element.src = src;
    element.async = true;
    element.onload = resolve;
    element.onerror = () => reject(new Error(`${src} could not be loaded`));
    document.body.append(element);
  });

  const start = () => script('orrery.js').catch((error) => failed(error.message));

  return { start, done, failed, instantiateWasm, setStatus, script };
})();
