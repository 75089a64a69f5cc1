// The page installable and offline: the service worker that keeps the
// site's files, registered once the screen shows (this script comes then);
// the reader is told when a new build of the page has been installed.
'use strict';

(() => {
  // Where the browser keeps no site data it keeps no worker either.
  if (!('serviceWorker' in navigator) || location.protocol === 'file:' || !orreryStorage.siteDataKept()) return;
  // A browser that refuses the worker leaves the page working online only.
  async function register() {
    const hadWorker = navigator.serviceWorker.controller !== null;
    const registration = await navigator.serviceWorker.register('service-worker.js');
    registration.addEventListener('updatefound', () => {
      const worker = registration.installing;
      if (!hadWorker || !worker) return;
      worker.addEventListener('statechange', () => {
        if (worker.state !== 'activated') return;
        const note = document.getElementById('update-note');
        note.textContent = 'This page has been updated to a new build; it works offline as before.';
        note.hidden = false;
      });
    });
  }
  try {
    register().catch((error) => console.warn('the page cannot work offline here:', error));
  } catch (error) {
    console.warn('the page cannot work offline here:', error);
  }
})();
