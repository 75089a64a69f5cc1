// The page's folder kept in the browser: each file its own IndexedDB record,
// written when it changed and only then; the other tabs of the page told
// through a BroadcastChannel and brought up to date, one writer at a time
// through Web Locks. When the browser keeps nothing (site data blocked,
// IndexedDB refused or missing) the folder lives in memory and the reader is
// told once; a write the browser refuses (storage full) is told with its
// reason.
'use strict';

window.orreryStorage = (() => {
  // localStorage throws when site data is blocked: the page then remembers
  // its few settings for this visit only.
  const remembered = new Map();
  function localGet(name) {
    try {
      const value = window.localStorage.getItem(name);
      if (value !== null) return value;
    } catch (error) {
      // Blocked: what this visit set is all there is.
    }
    return remembered.has(name) ? remembered.get(name) : null;
  }
  function localSet(name, value) {
    remembered.set(name, value);
    try {
      window.localStorage.setItem(name, value);
    } catch (error) {
      // Blocked or full: kept for this visit.
    }
  }

  // Whether the browser keeps this site's data at all.
  function siteDataKept() {
    try {
      return window.localStorage !== null;
    } catch (error) {
      return false;
    }
  }

  const databaseName = 'orrery-folder';
  const storeName = 'files';
  const channelName = 'orrery-folder';
  // A browser that neither opens nor refuses the database in this time
  // (seen with storage in a bad state) is taken as refusing it.
  const openTimeoutMs = 4000;

  const done = (request) => new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
  const finished = (transaction) => new Promise((resolve, reject) => {
    transaction.oncomplete = () => resolve();
    transaction.onabort = () => reject(transaction.error || new Error('the write was cancelled'));
    transaction.onerror = () => {};
  });

  // The database, and whether it was made just now.
  function openDatabase() {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error('the browser did not open its storage')), openTimeoutMs);
      const settle = (what, value) => {
        clearTimeout(timer);
        what(value);
      };
      try {
        if (!window.indexedDB) throw new Error('this browser has no IndexedDB');
        const opening = window.indexedDB.open(databaseName, 1);
        let made = false;
        opening.onupgradeneeded = () => {
          made = true;
          opening.result.createObjectStore(storeName);
        };
        opening.onsuccess = () => settle(resolve, { database: opening.result, made });
        opening.onerror = () => settle(reject, opening.error);
      } catch (error) {
        settle(reject, error);
      }
    });
  }

  // The files that the page's earlier builds kept (the whole folder in one
  // database named by its path, each file keyed by its path), taken over
  // into a database just made; the earlier one is removed then.
  const earlierName = '/home/reader';
  async function takeEarlierFiles(database) {
    if (!window.indexedDB.databases) return;
    if (!(await window.indexedDB.databases()).some((known) => known.name === earlierName)) return;
    const earlier = await done(window.indexedDB.open(earlierName));
    try {
      if (!earlier.objectStoreNames.contains('FILE_DATA')) return;
      const from = earlier.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA');
      const [paths, entries] = await Promise.all([done(from.getAllKeys()), done(from.getAll())]);
      const transaction = database.transaction(storeName, 'readwrite');
      const store = transaction.objectStore(storeName);
      paths.forEach((path, i) => {
        const name = String(path).slice(earlierName.length + 1);
        if (String(path).startsWith(`${earlierName}/`) && !name.includes('/') && entries[i] &&
            entries[i].contents instanceof Uint8Array) {
          store.put({ bytes: entries[i].contents }, name);
        }
      });
      await finished(transaction);
    } finally {
      earlier.close();
    }
    window.indexedDB.deleteDatabase(earlierName);
  }

  // Why a write was refused, in the reader's words.
  function reason(error) {
    const name = error && error.name;
    if (name === 'QuotaExceededError') return 'the browser\'s storage for this page is full';
    return `the browser refused it (${(error && error.message) || name || 'no reason given'})`;
  }

  // The folder at path of the module's file system (FS), kept between visits
  // where the browser allows. say(text) tells the reader; changed() is
  // called when the kept files change (a write done, another tab's files),
  // otherTab(names) when another tab changed these.
  function keptFolder(FS, path, { say, changed, otherTab }) {
    let database = null;
    let channel = null;
    const kept = new Map(); // name -> the stamp of the file as last kept or read
    let writing = false;
    let writeAgain = false;
    let failed = false; // the last write failed: its word is said once

    const directory = () => FS.lookupPath(path).node;
    // What tells a file's change: its time and size, read off the node
    // without copying the file.
    const stamp = (node) => ({ time: node.timestamp, size: node.usedBytes });
    const same = (was, node) => was !== undefined && was.time === node.timestamp && was.size === node.usedBytes;
    // A file of the folder, or of a folder in it ("quizzes/CAPITALS.QZ"):
    // the reader's own quizzes have a folder of their own.
    const nodeOf = (name) => {
      const [first, inner] = name.split('/');
      let node = directory().contents[first];
      if (inner !== undefined) node = node && FS.isDir(node.mode) ? node.contents[inner] : null;
      return node && FS.isFile(node.mode) ? node : null;
    };
    function files() {
      const found = [];
      const contents = directory().contents;
      for (const name in contents) {
        const node = contents[name];
        if (FS.isFile(node.mode)) found.push([name, node]);
        else if (FS.isDir(node.mode)) {
          for (const inner in node.contents) {
            if (FS.isFile(node.contents[inner].mode)) found.push([`${name}/${inner}`, node.contents[inner]]);
          }
        }
      }
      return found;
    }

    function writeIntoFolder(name, bytes) {
      const slash = name.indexOf('/');
      if (slash > 0) {
        try {
          FS.mkdir(`${path}/${name.slice(0, slash)}`);
        } catch (error) {
          // There already.
        }
      }
      FS.writeFile(`${path}/${name}`, bytes);
      kept.set(name, stamp(nodeOf(name)));
    }

    function inMemory(why) {
      database = null;
      say(`This browser keeps nothing for this page (${why}): your files and printouts are lost when the page ` +
        'closes.');
    }

    // Reads the kept files into the folder.
    async function load() {
      try {
        const opened = await openDatabase();
        database = opened.database;
        if (opened.made) {
          await takeEarlierFiles(database).catch((error) => console.warn('the page could not take the files it ' +
            'kept before:', error));
        }
      } catch (error) {
        console.warn('the page\'s storage is unavailable:', error);
        inMemory('its storage is blocked or unavailable');
        return;
      }
      try {
        const store = database.transaction(storeName, 'readonly').objectStore(storeName);
        const [names, records] = await Promise.all([done(store.getAllKeys()), done(store.getAll())]);
        names.forEach((name, i) => writeIntoFolder(name, records[i].bytes));
      } catch (error) {
        console.warn('the page could not read its kept files:', error);
        inMemory('it could not read what it kept');
        return;
      }
      if (window.BroadcastChannel) {
        channel = new BroadcastChannel(channelName);
        channel.onmessage = (event) => otherTabWrote(event.data);
      }
    }

    // Another tab kept or removed files: this folder takes them.
    async function otherTabWrote({ put, removed }) {
      for (const name of removed) {
        if (!kept.has(name)) continue;
        kept.delete(name);
        try {
          FS.unlink(`${path}/${name}`);
        } catch (error) {
          // Already gone here too.
        }
      }
      if (put.length > 0) {
        try {
          const store = database.transaction(storeName, 'readonly').objectStore(storeName);
          const records = await Promise.all(put.map((name) => done(store.get(name))));
          put.forEach((name, i) => {
            if (records[i]) writeIntoFolder(name, records[i].bytes);
          });
        } catch (error) {
          console.warn('the page could not read another tab\'s files:', error);
        }
      }
      changed();
      otherTab([...put, ...removed]);
    }

    // Called before every wait for a key: a look at each file's node, no
    // more, when nothing changed.
    function changes() {
      const put = [];
      let keptPresent = 0;
      for (const [name, node] of files()) {
        const was = kept.get(name);
        if (was !== undefined) keptPresent += 1;
        if (!same(was, node)) put.push(name);
      }
      const removed = keptPresent === kept.size ? []
        : [...kept.keys()].filter((name) => !nodeOf(name));
      return { put, removed };
    }

    async function write({ put, removed }) {
      const transaction = database.transaction(storeName, 'readwrite');
      const store = transaction.objectStore(storeName);
      const stamps = new Map();
      for (const name of put) {
        const node = nodeOf(name);
        stamps.set(name, stamp(node));
        store.put({ bytes: node.contents ? node.contents.slice(0, node.usedBytes) : new Uint8Array(0) }, name);
      }
      for (const name of removed) store.delete(name);
      await finished(transaction);
      for (const [name, value] of stamps) kept.set(name, value);
      for (const name of removed) kept.delete(name);
      if (channel) channel.postMessage({ put, removed });
    }

    // Writes what changed since the last time; the callers do not wait.
    async function keep() {
      if (!database) {
        // In memory: what changed is only shown.
        const { put, removed } = changes();
        if (put.length === 0 && removed.length === 0) return;
        for (const name of put) kept.set(name, stamp(nodeOf(name)));
        for (const name of removed) kept.delete(name);
        changed();
        return;
      }
      if (writing) {
        writeAgain = true;
        return;
      }
      writing = true;
      let wrote = false;
      do {
        writeAgain = false;
        const wanted = changes();
        if (wanted.put.length === 0 && wanted.removed.length === 0) break;
        wrote = true;
        try {
          if (navigator.locks) await navigator.locks.request(databaseName, () => write(wanted));
          else await write(wanted);
          failed = false;
        } catch (error) {
          console.warn('the page could not keep its files:', error);
          if (!failed) say(`The last change to your files could not be kept: ${reason(error)}.`);
          failed = true;
          break;
        }
      } while (writeAgain);
      writing = false;
      if (wrote) changed();
    }

    return { load, keep, keeps: () => database !== null };
  }

  return { localGet, localSet, siteDataKept, keptFolder };
})();
